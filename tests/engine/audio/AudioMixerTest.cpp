/*
 * Checks the mixer's tree of groups and the named parameters that control them. A parameter ties a
 * name to one setting of one group, so a value set by name has to show on the group too.
 * Out-of-range values are clamped, while NaN and unknown names are refused. The last test covers
 * the conversion from decibels to gain.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/core/Debug.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(AudioMixer, ExposedParametersSetAndReadGroupsInDecibelsAndHertz) {
    AudioMixer mixer("MasterMix");
    auto sounds = mixer.AddGroup("Sounds");
    auto ui = mixer.AddGroup("UI", sounds);
    auto music = mixer.AddGroup("Music");
    ASSERT_TRUE(sounds && ui && music);
    EXPECT_EQ(ui->Parent(), sounds);
    // A group added without a parent hangs under the master.
    EXPECT_EQ(music->Parent(), mixer.Master());
    EXPECT_EQ(mixer.FindGroup("UI"), ui);
    EXPECT_EQ(mixer.FindGroup("Master"), mixer.Master());
    EXPECT_EQ(mixer.FindGroup("None"), nullptr);

    ASSERT_TRUE(mixer.ExposeParameter("SoundsVolume", sounds, AudioMixer::Target::Volume));
    ASSERT_TRUE(mixer.ExposeParameter("UIVolume", ui, AudioMixer::Target::Volume));
    ASSERT_TRUE(mixer.ExposeParameter("MusicVolume", music, AudioMixer::Target::Volume));
    ASSERT_TRUE(mixer.ExposeParameter("MusicLowPass", music, AudioMixer::Target::LowPassCutoff));
    // The names come back sorted, not in the order they were exposed.
    EXPECT_EQ(mixer.ExposedParameters(),
              (std::vector<std::string>{"MusicLowPass", "MusicVolume", "SoundsVolume", "UIVolume"}));

    // The rows run in order on one mixer, so each builds on the last: 35 is clamped to 20, and the
    // refused NaN then has to leave that 20 in place.
    const struct {
        const char* parameter;
        float set;
        bool accepted;
        float read;
    } cases[] = {
        {"MusicVolume", -12.5f, true, -12.5f},
        {"MusicVolume", -80, true, -80},
        {"MusicVolume", -200, true, -80},
        {"MusicVolume", 35, true, 20},
        {"MusicVolume", std::numeric_limits<float>::quiet_NaN(), false, 20},
        {"MusicLowPass", 1500, true, 1500},
        {"MusicLowPass", 1, true, AudioMixerGroup::MIN_CUTOFF_HZ},
        {"MusicLowPass", 50000, true, AudioMixerGroup::LOW_PASS_OFF_HZ},
        {"musicvolume", 0, false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mixer.SetFloat(c.parameter, c.set), c.accepted) << c.parameter << " " << c.set;
        float value = 0;
        // A refused value is still read back if the name exists, as for NaN. Names are
        // case-sensitive, so "musicvolume" finds nothing and its row ends here.
        if (c.accepted || mixer.GetFloat(c.parameter, value)) {
            ASSERT_TRUE(mixer.GetFloat(c.parameter, value));
            EXPECT_EQ(value, c.read) << c.parameter << " " << c.set;
        }
    }
    float value = 1;
    EXPECT_FALSE(mixer.GetFloat("Nothing", value));
    EXPECT_EQ(value, 1) << "an unknown name leaves the value alone";
    EXPECT_EQ(music->Volume(), 20);
    EXPECT_TRUE(mixer.ClearFloat("MusicVolume"));
    // Clearing brings back 0 dB, the level before any value was set.
    EXPECT_EQ(music->Volume(), 0);
    EXPECT_FALSE(mixer.ClearFloat("Nothing"));
}

TEST(AudioMixer, RefusesGroupsOfAnotherMixerAndRepeatedNames) {
    AudioMixer a("A"), b("B");
    auto foreign = b.AddGroup("Foreign");
    LogCapture log;
    EXPECT_EQ(a.AddGroup("Child", foreign), nullptr);
    EXPECT_FALSE(a.ExposeParameter("V", foreign, AudioMixer::Target::Volume));
    EXPECT_TRUE(a.ExposeParameter("V", a.Master(), AudioMixer::Target::Volume));
    EXPECT_FALSE(a.ExposeParameter("V", a.Master(), AudioMixer::Target::LowPassCutoff));
    // One entry for each refusal: the foreign parent, the foreign group and the repeated name.
    EXPECT_EQ(log.Entries().size(), 3u);
}

// The gain is 10^(dB / 20), so -40 gives 0.01. From -80 down it is exactly 0, where the formula
// would still give 0.0001.
TEST(AudioMixerGroup, DecibelsToGain) {
    const struct {
        float db;
        float gain;
    } cases[] = {{0, 1}, {-6.0206f, 0.5f}, {20, 10}, {-40, 0.01f}, {-79.9f, 1.0116e-4f}, {-80, 0}, {-100, 0}};
    // The tolerance shrinks with the gain. For an expected 0 it is 1e-7, tight enough to tell true
    // silence from 0.0001.
    for (const auto& c : cases) EXPECT_NEAR(AudioMixerGroup::DecibelsToGain(c.db), c.gain, 1e-4f * c.gain + 1e-7f) << c.db;
    // NaN becomes silence, so it can't spread into the mixed samples.
    EXPECT_EQ(AudioMixerGroup::DecibelsToGain(std::numeric_limits<float>::quiet_NaN()), 0);
}
