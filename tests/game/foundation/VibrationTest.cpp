/*
 * Sends vibration requests to a platform whose vibrator service records the calls it gets, then
 * checks the recorded kind, timing and amplitude. The fixture builds a platform for a given API
 * level or system description and resets the manager after each swap. Requests pass a gate kept in
 * static state, the enabled flag and the next allowed time, so tests step a headless frame between
 * requests that should all get through.
 */
#include "foundation/Vibration.h"
#include "foundation/VibrationManager.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using engine::Application;
using engine::VibratorCall;
using engine::VibratorCallKind;
using Quorvane::HapticTypes;
using Quorvane::Vibration;
using Quorvane::Vibrations::VibrationManager;

namespace {

class VibrationTest : public ::testing::Test {
protected:
    // The flag and the next allowed time are static and outlive a test. Setting the time to 0
    // keeps a value left by an earlier test from holding back the first request here.
    void SetUp() override {
        Application::Shutdown();
        VibrationManager::Reset();
        Vibration::hapticAvailableTime = 0;
        Vibration::Toggle(true);
    }
    void TearDown() override {
        platform.reset();
        VibrationManager::Reset();
        Vibration::Toggle(false);
        Application::Shutdown();
    }

    // An empty level leaves only the description to read the level from. The old platform is
    // destroyed before the new one is built; plain assignment would build the new one first and
    // have both alive for a moment. References obtained from Calls() earlier dangle after this.
    void UsePlatform(std::optional<int> level, std::optional<std::string> description = std::nullopt) {
        engine::PlatformSettings settings;
        settings.os.apiLevel = level;
        settings.os.operatingSystem = std::move(description);
        platform.reset();
        platform = std::make_unique<engine::Platform>(settings);
        VibrationManager::Reset();
    }
    // Needs a platform: after platform.reset() this would dereference null, so the test without a
    // platform checks only that nothing throws.
    const std::vector<VibratorCall>& Calls() const { return platform->Os().VibratorService().Calls(); }
    // Moves the unscaled time on by one frame of 0.02 s, which the tests rely on to open the gate
    // again.
    static void NextFrame() { Application::RunHeadless(1, 0.02f); }

    std::unique_ptr<engine::Platform> platform;
};

TEST_F(VibrationTest, EachHapticTypeSendsItsPatternAsEffectsFromLevel26AndLegacyCallsBelow) {
    using T = std::vector<std::int64_t>;
    using A = std::vector<int>;
    // Timings alternate between pause and vibration, starting with a pause of 0. Success is thus
    // 30 ms on, 30 off, 80 on, with amplitude 0 in each pause slot.
    const struct {
        HapticTypes type;
        T timings;  // empty: Selection's single duration of 30 ms
        A amplitudes;
    } cases[] = {
        {HapticTypes::Selection, {}, {}},
        {HapticTypes::Success, {0, 30, 30, 80}, {0, 60, 0, 255}},
        {HapticTypes::Warning, {0, 80, 30, 40}, {0, 255, 0, 120}},
        {HapticTypes::Failure, {0, 40, 30, 40, 30, 80, 30, 30}, {0, 120, 0, 120, 0, 255, 0, 60}},
        {HapticTypes::LightImpact, {0, 30}, {0, 60}},
        {HapticTypes::MediumImpact, {0, 40}, {0, 120}},
        {HapticTypes::HeavyImpact, {0, 80}, {0, 255}},
    };
    // 25 and 26 lie on either side of the switch from legacy calls to effects; 33 shows that
    // effects stay in use above it.
    for (int level : {25, 26, 33}) {
        UsePlatform(level);
        const bool effects = level > 25;
        for (const auto& c : cases) {
            const std::string where = "level " + std::to_string(level) + " type " + std::to_string(int(c.type));
            // Clearing makes the single recorded call belong to this case, and the new frame keeps
            // the gate from dropping it as a second request.
            platform->Os().VibratorService().ClearCalls();
            NextFrame();
            Vibration::Vibrate(c.type, false);
            ASSERT_EQ(Calls().size(), 1u) << where;
            const VibratorCall& call = Calls()[0];
            EXPECT_TRUE(call.delivered) << where;
            if (c.timings.empty()) {
                EXPECT_EQ(call.kind, effects ? VibratorCallKind::OneShotEffect : VibratorCallKind::Duration) << where;
                EXPECT_EQ(call.milliseconds, 30) << where;
                // Legacy calls carry no strength, so the recorded amplitude is 0 below level 26,
                // and the amplitude list of a pattern is empty.
                EXPECT_EQ(call.amplitude, effects ? 60 : 0) << where;
                continue;
            }
            EXPECT_EQ(call.kind, effects ? VibratorCallKind::WaveformEffect : VibratorCallKind::Pattern) << where;
            EXPECT_EQ(call.timings, c.timings) << where;
            EXPECT_EQ(call.amplitudes, effects ? c.amplitudes : A{}) << where;
            // -1 means the pattern plays once without repeating.
            EXPECT_EQ(call.repeat, -1) << where;
        }
    }
}

TEST_F(VibrationTest, GateLetsOneVibrationStartPerFrameAndOnlyWhileEnabled) {
    UsePlatform(33);
    NextFrame();

    Vibration::Toggle(false);
    // Requests made while disabled must not move the next allowed time, or the first one after
    // enabling could be dropped.
    const float before = Vibration::hapticAvailableTime;
    Vibration::Vibrate(HapticTypes::MediumImpact, false);
    Vibration::Vibrate();
    Vibration::Vibrate(std::int64_t{50});
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(Vibration::hapticAvailableTime, before) << "a dropped call leaves no trace";

    // Called twice to show that Toggle sets the given state; if it flipped the flag, the second
    // call would switch vibration off again.
    Vibration::Toggle(true);
    Vibration::Toggle(true);
    EXPECT_TRUE(Vibration::Enabled());
    Vibration::Vibrate(HapticTypes::LightImpact, false);
    Vibration::Vibrate(HapticTypes::LightImpact, false);
    EXPECT_EQ(Calls().size(), 1u) << "two calls in one frame send one waveform";
    EXPECT_FLOAT_EQ(Vibration::hapticAvailableTime, engine::Time::UnscaledTime() + Vibration::HAPTIC_COOLDOWN);

    NextFrame();
    Vibration::Vibrate();
    NextFrame();
    Vibration::Vibrate(std::int64_t{55});
    // The call without arguments lasts 40 ms and is a plain duration even at level 33, where typed
    // haptics are sent as effects.
    ASSERT_EQ(Calls().size(), 3u);
    EXPECT_EQ(Calls()[1].kind, VibratorCallKind::Duration);
    EXPECT_EQ(Calls()[1].milliseconds, 40);
    EXPECT_EQ(Calls()[2].milliseconds, 55);

    NextFrame();
    const float now = engine::Time::UnscaledTime();
    // None takes up the frame's one slot like a real haptic, so the HeavyImpact after it is
    // dropped and the count stays at 3.
    Vibration::Vibrate(HapticTypes::None, false);
    EXPECT_FLOAT_EQ(Vibration::hapticAvailableTime, now + Vibration::HAPTIC_COOLDOWN) << "None passes the gate";
    Vibration::Vibrate(HapticTypes::HeavyImpact, false);
    EXPECT_EQ(Calls().size(), 3u) << "None sends nothing but still closes the frame";

    Vibration::Toggle(false);
    Vibration::Cancel();
    ASSERT_EQ(Calls().size(), 4u) << "cancel is not gated";
    EXPECT_EQ(Calls()[3].kind, VibratorCallKind::Cancel);
}

TEST_F(VibrationTest, UnreadablePlatformLevelMeansNoVibratorAndNeverThrows) {
    // The level setting of 33 does not help when the description yields none: no API marker, no
    // digits after it, or a level of 0. The space in "API- 0" is not the reason, since "API- 25"
    // is read below.
    const char* descriptions[] = {"Linux 6.1 Debian", "Android OS / API-abc", "API-", "API- 0", ""};
    for (const char* text : descriptions) {
        UsePlatform(33, std::string(text));  // the service exists, but its level cannot be read
        NextFrame();
        EXPECT_EQ(VibrationManager::AndroidSDKVersion(), -1) << text;
        // Frames pass between the requests so that the silence comes from the missing level and
        // not from the gate. Cancel needs no new frame.
        EXPECT_NO_THROW({
            Vibration::Vibrate(HapticTypes::Success, false);
            NextFrame();
            Vibration::Vibrate(HapticTypes::Selection, false);
            NextFrame();
            Vibration::Vibrate();
            Vibration::Cancel();
        }) << text;
        EXPECT_TRUE(Calls().empty()) << text;
    }

    platform.reset();
    VibrationManager::Reset();
    NextFrame();
    EXPECT_EQ(VibrationManager::AndroidSDKVersion(), -1);
    EXPECT_NO_THROW({
        Vibration::Vibrate(HapticTypes::HeavyImpact, false);
        Vibration::Cancel();
    }) << "no platform at all sends nothing";
}

TEST_F(VibrationTest, LevelIsReadFromTheOperatingSystemDescription) {
    UsePlatform(std::nullopt, "Android OS 7.1 / API- 25 (N)");
    EXPECT_EQ(VibrationManager::AndroidSDKVersion(), 25);
    // No frame step is needed first, because SetUp set the next allowed time to 0.
    Vibration::Vibrate(HapticTypes::HeavyImpact, false);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].kind, VibratorCallKind::Pattern);
    EXPECT_EQ(Calls()[0].timings, (std::vector<std::int64_t>{0, 80}));
    // 5 is halfway through 0 to 10, so it maps halfway through 100 to 200.
    EXPECT_FLOAT_EQ(VibrationManager::Remap(5, 0, 10, 100, 200), 150);
}

}  // namespace
