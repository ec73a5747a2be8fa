/*
 * Checks two readers of JSON settings: PlatformSettings, which fills typed fields section by
 * section, and RemoteSettingsStore, which keeps top-level keys as numbers or text. Both take
 * documents in layers through ApplyText or ApplyFile, and a later layer changes just the keys it
 * names. A bad value costs that value alone, whereas a document that isn't a JSON object costs the
 * whole document and leaves earlier layers standing.
 */
#include "engine/platform/PlatformSettings.h"
#include "engine/platform/RemoteSettingsStore.h"

#include "engine/core/Debug.h"
#include "engine/platform/TempFolder.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(PlatformSettings, LayersOverrideKeyByKeyAndWrongTypesKeepTheEarlierValue) {
    PlatformSettings s;
    ASSERT_TRUE(s.ApplyText(R"({"sdk": {"initializeDelay": 2, "interstitial": "failed",
                                         "placements": {"ad_rewarded_resources_pickup": "Unavailable"},
                                         "gdprApplies": true},
                                "os": {"apiLevel": 25},
                                "device": {"systemMemoryMB": 2048, "graphicsDeviceName": "Mali-T830"},
                                "app": {"version": " 1.2.3 "}})",
                            "shipped"));
    // The capture starts after the first layer, so the warnings checked below come from the second
    // one. ApplyText still returns true there, because unusable values don't make the document
    // itself unusable.
    LogCapture log;
    ASSERT_TRUE(s.ApplyText(R"({"sdk": {"initializeDelay": "soon", "rewarded": "maybe", "gdprApplies": null},
                                "os": {"apiLevel": 26.5, "hasVibrator": false},
                                "device": "none"})",
                            "tester"));
    EXPECT_EQ(s.sdk.initializeDelay, 2);
    EXPECT_EQ(s.sdk.interstitial, AdOutcome::Failed);
    EXPECT_EQ(s.sdk.rewarded, AdOutcome::Shown);
    EXPECT_EQ(s.sdk.placements.at("ad_rewarded_resources_pickup"), AdOutcome::Unavailable);
    // A null isn't a wrong type here: it clears the true set by the first layer back to no answer.
    EXPECT_FALSE(s.sdk.gdprApplies.has_value());
    // The fraction 26.5 is refused instead of being cut to 26, yet hasVibrator beside it in the
    // same section is still taken.
    EXPECT_EQ(s.os.apiLevel, 25);
    EXPECT_FALSE(s.os.hasVibrator);
    EXPECT_EQ(s.device.systemMemoryMB, 2048);
    EXPECT_EQ(s.device.graphicsDeviceName, "Mali-T830");
    EXPECT_EQ(s.app.version, " 1.2.3 ");
    EXPECT_TRUE(log.Contains("sdk.initializeDelay", LogType::Warning));
    EXPECT_TRUE(log.Contains("sdk.rewarded", LogType::Warning));
    EXPECT_TRUE(log.Contains("os.apiLevel", LogType::Warning));
    EXPECT_TRUE(log.Contains("device must be an object", LogType::Warning));
}

TEST(PlatformSettings, TextThatIsNotAnObjectChangesNothing) {
    for (const char* text : {"", "not json", "[1, 2]", "{\"sdk\": ", "42"}) {
        PlatformSettings s;
        LogCapture log;
        EXPECT_FALSE(s.ApplyText(text, "broken")) << text;
        EXPECT_TRUE(log.Contains("broken", LogType::Warning)) << text;
        EXPECT_EQ(s.sdk.initializeDelay, SdkSettings{}.initializeDelay);
    }
    PlatformSettings s;
    LogCapture log;
    // A missing file is an ordinary case: the result is false, but nothing is logged, unlike for
    // broken text.
    EXPECT_FALSE(s.ApplyFile("/nonexistent/platform.json"));
    EXPECT_TRUE(log.Entries().empty());
}

TEST(RemoteSettingsStore, KeepsNumbersTextsAndInlineDocumentsAndLaterDocumentsOverride) {
    RemoteSettingsStore store;
    // The result counts the keys taken: six are given, but the null one is left out, which makes
    // 5.
    EXPECT_EQ(store.ApplyText(R"({"bannerEnabled": 1, "rateUsInterstitialBlock": 5.5, "flag": true,
                                  "graphicsDefaultSetting": " 2 ", "none": null,
                                  "progressionRemoteLevels": {"levels": [{"key": "a"}]}})",
                              "content"),
              5);
    EXPECT_EQ(store.Number("bannerEnabled"), 1.0);
    EXPECT_EQ(store.Text("bannerEnabled"), "1");
    EXPECT_EQ(store.Number("rateUsInterstitialBlock"), 5.5);
    EXPECT_EQ(store.Number("flag"), 1.0);
    EXPECT_FALSE(store.Number("graphicsDefaultSetting").has_value());  // typing text is the game's
    EXPECT_EQ(store.Text("graphicsDefaultSetting"), " 2 ");
    EXPECT_FALSE(store.Has("none"));
    // An object or array is kept as its JSON text, written again without the spaces of the source.
    EXPECT_EQ(store.Text("progressionRemoteLevels"), R"({"levels":[{"key":"a"}]})");

    EXPECT_EQ(store.ApplyText(R"({"bannerEnabled": "0"})", "data folder"), 1);
    // A later document may also change the kind of a value, here from the number 1 to the text 0.
    EXPECT_EQ(store.Text("bannerEnabled"), "0");
    EXPECT_EQ(store.Number("rateUsInterstitialBlock"), 5.5);
}

TEST(RemoteSettingsStore, RepeatedKeysKeepTheFirstAndBrokenDocumentsAddNothing) {
    RemoteSettingsStore store;
    LogCapture log;
    EXPECT_EQ(store.ApplyText(R"({"a": 1, "b": {"a": 3}, "a": 2})", "doc"), 2);
    EXPECT_EQ(store.Number("a"), 1.0);
    EXPECT_EQ(store.Text("b"), R"({"a":3})");  // nested keys are not top-level repeats
    EXPECT_TRUE(log.Contains("key a is repeated", LogType::Warning));

    // The last of these fails over a trailing comma alone, and its value for a must not be taken.
    for (const char* text : {"{", "[]", "\"text\"", "{\"a\": 1,}"}) EXPECT_EQ(store.ApplyText(text, "bad"), 0) << text;
    EXPECT_EQ(store.Size(), 2u);

    testing_support::TempFolder folder;
    EXPECT_EQ(store.ApplyFile(folder.Write("remote.json", R"({"c": "x"})")), 1);
    EXPECT_EQ(store.ApplyFile(folder.File("missing.json")), 0);
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"a", "b", "c"}));
}
