/*
 * Checks how an Android API level is read from, or written into, the system description text, and
 * how that level decides which vibration calls get through. OsSettings feed an OsBridge, which
 * derives the level or the text when just the other is given and passes its level to the Vibrator
 * it returns. A Vibrator records calls that it refuses as well as those it delivers, so the tests
 * read its Calls list together with the captured log.
 */
#include "engine/platform/OsBridge.h"

#include "engine/core/Debug.h"

#include <gtest/gtest.h>

using namespace engine;

// The expected levels fit a reader that takes at most three characters after the API- marker and
// ignores spaces: API-1234 gives 123, and the long run of nines gives 999 instead of overflowing.
// A stray letter among those characters, as in API-9x, makes the level unreadable, which is -1,
// and so does a missing marker.
TEST(OsBridge, ApiLevelFromDescriptionNeverThrows) {
    const struct {
        const char* text;
        int level;
    } cases[] = {
        {"Android OS 13 / API-33 (TQ3A.230805.001/10316531)", 33},
        {"Android OS 7.1 / API-25 (N)", 25},
        {"Android OS / API- 9 (x)", 9},
        {"API-100", 100},
        {"API-1234", 123},
        {"Linux 6.1.0-13-amd64 Debian", -1},
        {"Linux", -1},
        {"", -1},
        {"API-", -1},
        {"API-abc", -1},
        {"API-9x", -1},
        {"API-99999999999", 999},
    };
    for (const auto& c : cases) EXPECT_EQ(OsBridge::ApiLevelFromDescription(c.text), c.level) << c.text;
}

TEST(OsBridge, LevelAndDescriptionComeFromSettingsOrFromEachOther) {
    EXPECT_EQ(OsBridge().ApiLevel(), OsBridge::DEFAULT_API_LEVEL);
    // The default description must parse back to the default level, so that the two can't drift
    // apart.
    EXPECT_EQ(OsBridge::ApiLevelFromDescription(OsBridge().OperatingSystem()), OsBridge::DEFAULT_API_LEVEL);

    OsSettings level25;
    level25.apiLevel = 25;
    EXPECT_EQ(OsBridge(level25).OperatingSystem(), "Android OS / API-25 (desktop)");
    EXPECT_EQ(OsBridge(level25).VibratorService().ApiLevel(), 25);

    OsSettings described;
    described.operatingSystem = "Android OS 8.0 / API-26 (O)";
    EXPECT_EQ(OsBridge(described).ApiLevel(), 26);

    OsSettings desktop;
    // Text without the marker yields -1 instead of falling back to the default level, and that in
    // turn switches the vibrator off.
    desktop.operatingSystem = "Linux 6.1 Debian";
    OsBridge bridge(desktop);
    EXPECT_EQ(bridge.ApiLevel(), -1);
    EXPECT_FALSE(bridge.VibratorService().HasVibrator()) << "an unreadable level means no vibrator";
}

TEST(Vibrator, RecordsEveryCallAndDeliversOnlyWhatThePhoneWould) {
    using K = VibratorCallKind;
    // Effects need level 26, while plain durations and patterns also work at 25. A one-shot takes
    // -1 for the default amplitude but refuses 0 and 256. A repeat index is -1 for none or must
    // point into the timings: with two timings, 2 is already past the end.
    const struct {
        const char* name;
        int level;
        std::function<void(Vibrator&)> call;
        K kind;
        bool delivered;
    } cases[] = {
        {"duration", 25, [](Vibrator& v) { v.Vibrate(40); }, K::Duration, true},
        {"zero duration", 33, [](Vibrator& v) { v.Vibrate(0); }, K::Duration, false},
        {"one-shot at 26", 26, [](Vibrator& v) { v.VibrateOneShot(30, 60); }, K::OneShotEffect, true},
        {"one-shot default amplitude", 26, [](Vibrator& v) { v.VibrateOneShot(30, -1); }, K::OneShotEffect, true},
        {"one-shot at 25", 25, [](Vibrator& v) { v.VibrateOneShot(30, 60); }, K::OneShotEffect, false},
        {"one-shot amplitude 0", 33, [](Vibrator& v) { v.VibrateOneShot(30, 0); }, K::OneShotEffect, false},
        {"one-shot amplitude 256", 33, [](Vibrator& v) { v.VibrateOneShot(30, 256); }, K::OneShotEffect, false},
        {"waveform", 26, [](Vibrator& v) { v.VibrateWaveform({0, 80}, {0, 255}, -1); }, K::WaveformEffect, true},
        {"waveform no amplitudes", 26, [](Vibrator& v) { v.VibrateWaveform({0, 80}, -1); }, K::WaveformEffect, true},
        {"waveform at 25", 25, [](Vibrator& v) { v.VibrateWaveform({0, 80}, {0, 255}, -1); }, K::WaveformEffect,
         false},
        {"waveform lengths differ", 33, [](Vibrator& v) { v.VibrateWaveform({0, 80, 30}, {0, 255}, -1); },
         K::WaveformEffect, false},
        {"waveform all zero", 33, [](Vibrator& v) { v.VibrateWaveform({0, 0}, -1); }, K::WaveformEffect, false},
        {"waveform repeat past end", 33, [](Vibrator& v) { v.VibrateWaveform({0, 80}, 2); }, K::WaveformEffect,
         false},
        {"pattern", 25, [](Vibrator& v) { v.VibratePattern({0, 80}, -1); }, K::Pattern, true},
        {"pattern repeating", 33, [](Vibrator& v) { v.VibratePattern({0, 80, 40}, 1); }, K::Pattern, true},
        {"empty pattern", 25, [](Vibrator& v) { v.VibratePattern({}, -1); }, K::Pattern, false},
        {"negative timing", 25, [](Vibrator& v) { v.VibratePattern({0, -5}, -1); }, K::Pattern, false},
        {"cancel", 25, [](Vibrator& v) { v.Cancel(); }, K::Cancel, true},
    };
    for (const auto& c : cases) {
        LogCapture log;
        Vibrator vibrator(true, c.level);
        EXPECT_NO_THROW(c.call(vibrator)) << c.name;
        // The list is indexed next, so a wrong count has to end the test here.
        ASSERT_EQ(vibrator.Calls().size(), 1u) << c.name;
        EXPECT_EQ(vibrator.Calls()[0].kind, c.kind) << c.name;
        EXPECT_EQ(vibrator.Calls()[0].delivered, c.delivered) << c.name;
        EXPECT_EQ(log.Contains("refused", LogType::Warning), !c.delivered) << c.name;
    }
}

TEST(Vibrator, KeepsTheArgumentsAndANoVibratorDeviceDeliversNothing) {
    Vibrator vibrator(true, 26);
    vibrator.VibrateWaveform({0, 30, 30, 80}, {0, 60, 0, 255}, -1);
    vibrator.VibrateOneShot(30, 60);
    ASSERT_EQ(vibrator.Calls().size(), 2u);
    EXPECT_EQ(vibrator.Calls()[0].timings, (std::vector<std::int64_t>{0, 30, 30, 80}));
    EXPECT_EQ(vibrator.Calls()[0].amplitudes, (std::vector<int>{0, 60, 0, 255}));
    EXPECT_EQ(vibrator.Calls()[0].repeat, -1);
    EXPECT_EQ(vibrator.Calls()[1].milliseconds, 30);
    EXPECT_EQ(vibrator.Calls()[1].amplitude, 60);

    LogCapture log;
    // A device without a vibrator still records the 40 ms call, marked as undelivered, but that
    // doesn't count as a refusal. Hence the log must mention the cancel and must not contain the
    // word refused.
    Vibrator none(false, 33, true);
    none.Vibrate(40);
    none.Cancel();
    EXPECT_FALSE(none.HasVibrator());
    EXPECT_FALSE(none.Calls()[0].delivered);
    EXPECT_TRUE(log.Contains("cancel")) << "the windowed cue logs delivered calls";
    EXPECT_FALSE(log.Contains("refused"));
}
