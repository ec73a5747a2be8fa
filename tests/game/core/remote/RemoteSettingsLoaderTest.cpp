/*
 * Checks how outside values reach a TesmonGameConfig from JSON text, from a settings store and
 * from files. ApplyText and ApplyStore change the config in place and return how many values they
 * took; a key that is absent or refused keeps what the config held before. Load starts from the
 * defaults, applies the shipped document and then the one in the data folder, so
 * DataFolder::SetPath has to come before it. Larger documents stay text inside the config and are
 * read in a second step by RemoteDocument::Parse.
 */
#include "core/remote/RemoteSettingsLoader.h"

#include "core/remote/RemoteDocument.h"
#include "core/remote/RemoteLevels.h"
#include "core/remote/ManualLevels.h"
#include "engine/core/Debug.h"
#include "engine/io/DataFolder.h"
#include "engine/io/File.h"

#include "game/core/TempFolder.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using engine::LogCapture;
using engine::LogType;

TEST(RemoteSettingsLoaderTest, TakesEachKindOfValueAndKeepsInlineDocumentsAsText) {
    TesmonGameConfig config;
    LogCapture log;
    // Eight keys are given and seven are taken: the null for remoteRefineries leaves its default
    // and is neither counted nor reported. A boolean becomes 0 or 1, a fraction without remainder
    // such as 30.0 fits a whole number, and a whole number fits a float.
    const int taken = RemoteSettingsLoader::ApplyText(config, R"({
        "bannerEnabled": 1, "adBreakEnabled": false, "graphicsTargetFrameRate": 30.0,
        "cooldownConstruct": 1, "delayBetweenNonInteractionAds": 120.5,
        "remoteResources": {"remoteResources": []}, "progressionRemoteLevels": "{\"remoteLevels\":[]}",
        "remoteRefineries": null })",
                                                      "test");
    EXPECT_EQ(taken, 7);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(config.bannerEnabled, 1);
    EXPECT_EQ(config.adBreakEnabled, 0);
    EXPECT_EQ(config.graphicsTargetFrameRate, 30);
    EXPECT_FLOAT_EQ(config.cooldownConstruct, 1);
    EXPECT_FLOAT_EQ(config.delayBetweenNonInteractionAds, 120.5f);
    // An inline object is written back as compact text, so the blank after the colon is gone. A
    // document given as a string, as in the next check, just has its escapes resolved.
    EXPECT_EQ(config.remoteResources, R"({"remoteResources":[]})");
    EXPECT_EQ(config.progressionRemoteLevels, R"({"remoteLevels":[]})");
    EXPECT_EQ(config.remoteRefineries, "{}");
}

TEST(RemoteSettingsLoaderTest, ValuesThatDoNotFitKeepTheDefaultWithAWarning) {
    struct Case {
        const char* document;
        const char* warning;
    };
    // The number 1e12 is whole but lies far beyond the largest int, 2147483647, so it is refused
    // like 2.5. Text is not converted either, even when it holds a number.
    const Case cases[] = {
        {R"({"bannerEnabled": 2.5})", "bannerEnabled has a value of the wrong type"},
        {R"({"bannerEnabled": "1"})", "bannerEnabled has a value of the wrong type"},
        {R"({"bannerEnabled": 1e12})", "bannerEnabled has a value of the wrong type"},
        {R"({"cooldownConstruct": "0.1"})", "cooldownConstruct has a value of the wrong type"},
        {R"({"remoteResources": 5})", "remoteResources has a value of the wrong type"},
        {R"({"bannerEnabledd": 1})", "unknown key bannerEnabledd skipped"},
    };
    for (const Case& c : cases) {
        TesmonGameConfig config;
        LogCapture log;
        EXPECT_EQ(RemoteSettingsLoader::ApplyText(config, c.document, "test"), 0) << c.document;
        EXPECT_TRUE(log.Contains(c.warning, LogType::Warning)) << c.document;
        // Comparing the whole record with a fresh one shows that no other field changed as a side
        // effect.
        EXPECT_EQ(engine::ToJson(static_cast<const RemoteGameConfig&>(config)),
                  engine::ToJson(static_cast<const RemoteGameConfig&>(TesmonGameConfig{})));
    }
}

TEST(RemoteSettingsLoaderTest, RepeatedKeyKeepsTheFirstValueAndBadTextAppliesNothing) {
    // Both parts share this config. The 1 taken in the first part differs from the default 0, so
    // the later checks show that bad text does not reset it.
    TesmonGameConfig config;
    {
        LogCapture log;
        EXPECT_EQ(RemoteSettingsLoader::ApplyText(config, R"({"bannerEnabled": 1, "bannerEnabled": 0})", "test"), 1);
        EXPECT_EQ(config.bannerEnabled, 1);
        EXPECT_TRUE(log.Contains("key bannerEnabled is repeated; the first value is kept", LogType::Warning));
    }
    // The last text has a complete pair and lacks just the closing brace. Values taken while
    // reading would already have set bannerEnabled to 0, so the whole text has to be read before
    // anything is applied.
    for (const char* bad : {"", "not json", "[1, 2]", R"({"bannerEnabled": 0)"}) {
        LogCapture log;
        EXPECT_EQ(RemoteSettingsLoader::ApplyText(config, bad, "test"), 0) << bad;
        EXPECT_TRUE(log.Contains("no values taken", LogType::Warning)) << bad;
        EXPECT_EQ(config.bannerEnabled, 1);
    }
}

TEST(RemoteSettingsLoaderTest, TakesTheValuesOfThePublisherSdksStore) {
    engine::RemoteSettingsStore store;
    // The store takes all five values because it does not know the type each field needs. That is
    // checked on the way into the config, where 0.5 does not fit the whole number hapticsEnabled,
    // which leaves four.
    ASSERT_EQ(store.ApplyText(R"({"bannerEnabled": true, "graphicsTargetFrameRate": 45, "cooldownConstruct": 0.25,
                                  "remotePawnsData": {"remotePawnsData": []}, "hapticsEnabled": 0.5})",
                              "test"),
              5);
    TesmonGameConfig config;
    LogCapture log;
    EXPECT_EQ(RemoteSettingsLoader::ApplyStore(config, store), 4);
    EXPECT_EQ(config.bannerEnabled, 1);
    EXPECT_EQ(config.graphicsTargetFrameRate, 45);
    EXPECT_FLOAT_EQ(config.cooldownConstruct, 0.25f);
    EXPECT_EQ(config.remotePawnsData, R"({"remotePawnsData":[]})");
    EXPECT_EQ(config.hapticsEnabled, 1);
    EXPECT_TRUE(log.Contains("hapticsEnabled has a value of the wrong type", LogType::Warning));
}

TEST(RemoteSettingsLoaderTest, DataFolderDocumentOverridesTheShippedOneKeyByKey) {
    qv::test::TempFolder content;
    qv::test::TempFolder data;
    std::filesystem::create_directories(content.Path() / "remote");
    ASSERT_TRUE(engine::File::WriteAllText(content.Path() / RemoteSettingsLoader::SHIPPED_FILE,
                                           R"({"bannerEnabled": 1, "cooldownConstruct": 0.2})"));
    engine::DataFolder::SetPath(data.Path().string());

    // A missing document in the data folder is no error; the shipped value applies.
    EXPECT_EQ(RemoteSettingsLoader::Load(content.Path()).bannerEnabled, 1);  // no data folder document yet

    ASSERT_TRUE(engine::File::WriteAllText(data.Path() / "RemoteSettings.json", R"({"bannerEnabled": 0})"));
    // The three checks below show one layer each: bannerEnabled comes from the data folder,
    // cooldownConstruct from the shipped document and adBreakEnabled from the defaults.
    const TesmonGameConfig config = RemoteSettingsLoader::Load(content.Path());
    EXPECT_EQ(config.bannerEnabled, 0);
    EXPECT_FLOAT_EQ(config.cooldownConstruct, 0.2f);
    EXPECT_EQ(config.adBreakEnabled, 1);
    engine::DataFolder::SetPath("");
}

TEST(RemoteSettingsLoaderTest, ShippedDocumentHoldsTheFirstLevel) {
    qv::test::TempFolder data;  // an empty data folder: the shipped document alone
    engine::DataFolder::SetPath(data.Path().string());
    LogCapture log;
    const TesmonGameConfig config = RemoteSettingsLoader::Load(QV_CONTENT_DIR);
    // The path is reset before the first assertion, so a failure further down cannot leave later
    // tests with a deleted folder.
    engine::DataFolder::SetPath("");
    // An empty log means that the shipped document has no unknown or repeated key and no value of
    // the wrong type.
    EXPECT_TRUE(log.Entries().empty());

    const auto remote = RemoteDocument::Parse<RemoteLevels>(config.progressionRemoteLevels, "progressionRemoteLevels");
    const auto manual = RemoteDocument::Parse<ManualLevels>(config.progressionManualLevels, "progressionManualLevels");
    ASSERT_TRUE(remote.hasArray);
    ASSERT_TRUE(manual.hasArray);
    ASSERT_FALSE(manual.root.manualLevels.empty());
    const ManualLevel& first = manual.root.manualLevels.front();
    EXPECT_EQ(first.n, 1);
    bool found = false;
    // The keys must match and p must not be empty; a level with the right key but no template does
    // not count.
    for (const RemoteLevel& level : remote.root.remoteLevels) found = found || (level.k == first.k && !level.p.empty());
    EXPECT_TRUE(found) << "the first manual level names a remote level with a template";
}

TEST(RemoteSettingsLoaderTest, OutsideTextCannotOverflowFloodOrSmuggleValues) {
    // A tuning document nested 60,000 levels deep inline, as a data folder file could hold it.
    const std::string deep = R"({"progressionRemoteLevels":)" + std::string(60000, '[') + std::string(60000, ']') + "}";
    // The part before the NUL is a valid document of its own. Since bannerEnabled stays 0 below,
    // it is not applied separately from what follows.
    const std::string afterNul = std::string(R"({"bannerEnabled":1})") + '\0' + R"({garbage)";
    for (const std::string* text : {&deep, &afterNul}) {
        TesmonGameConfig config;
        LogCapture log;
        EXPECT_EQ(RemoteSettingsLoader::ApplyText(config, *text, "test"), 0);
        EXPECT_TRUE(log.Contains("no values taken", LogType::Warning));
        EXPECT_EQ(config.bannerEnabled, 0);
        EXPECT_EQ(config.progressionRemoteLevels, "{}");
    }

    std::string many = R"({"bannerEnabled":1,"bannerEnabled":2)";
    // The key bannerEnabled appears 20002 times in all: 1, then 2, then 20000 times 3. That makes
    // 20001 repeats, and the 1 stays. The distinct names k0 to k19999 are the unknown keys.
    for (int i = 0; i < 20000; ++i) many += ",\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",\"bannerEnabled\":3";
    // Of these two, cooldownConstruct stands first in the text, yet the warning names
    // adBreakEnabled, so "first" does not follow the order of the text for wrong types.
    many += R"(,"cooldownConstruct":"x","adBreakEnabled":"y"})";
    TesmonGameConfig config;
    LogCapture log;
    EXPECT_EQ(RemoteSettingsLoader::ApplyText(config, many, "test"), 1);
    EXPECT_EQ(config.bannerEnabled, 1);
    EXPECT_TRUE(log.Contains("Remote settings (test): 20000 unknown keys skipped, the first k0", LogType::Warning));
    EXPECT_TRUE(log.Contains("Remote test: 20001 keys are repeated, the first bannerEnabled", LogType::Warning));
    EXPECT_TRUE(log.Contains("Remote settings (test): 2 values of the wrong type are not used, the first adBreakEnabled",
                             LogType::Warning));
    // More than 40000 faults end up in three lines, one per kind, so a bad document cannot fill
    // the log.
    EXPECT_EQ(log.Entries().size(), 3u);
}

}  // namespace
