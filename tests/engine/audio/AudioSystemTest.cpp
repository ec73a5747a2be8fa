/*
 * Exercises the audio system without components: emitters are created by id, their state is
 * written directly, and sounds are started on them. Two things are measured apart from each other.
 * Whether a sound is still playing follows the real-time clock, which most tests set by hand,
 * while levels, panning and resampling are read from rendered stereo samples. Later tests attach a
 * null device that captures its output and an SDL device that mixes on its own thread. The rest
 * covers rolloff curves, device creation and which system is current.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <cmath>
#include <cstdlib>

using namespace engine;

namespace {

constexpr int RATE = NullAudioDevice::DEFAULT_SAMPLE_RATE;

// The rate and the channel count can differ from the output's. The vector holds frames * channels
// samples, as channels are interleaved.
std::shared_ptr<const AudioClip> Constant(float value, double seconds, int rate = RATE, int channels = 1) {
    const auto frames = static_cast<std::size_t>(seconds * rate);
    return AudioClip::FromSamples("constant", channels, rate, std::vector<float>(frames * channels, value));
}

// Stands in for a listener component: a test switches it or moves it by writing its fields.
struct TestListener : IAudioListener {
    bool enabled = true;
    AudioListenerState state;
    bool ListenerEnabled() const override { return enabled; }
    AudioListenerState ListenerState() const override { return state; }
};

class AudioSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        TimeDriver::Reset();
        // Without an enabled listener nothing is heard, so the mixing tests need this one in
        // place.
        audio.AddListener(&listener);
    }
    void TearDown() override { TimeDriver::Reset(); }
    // Sets the clock to an absolute time in seconds; it doesn't add to the time before.
    void At(double t) { TimeDriver::SetRealtime(t); }
    // Mixes `frames` frames and returns them (left, right interleaved).
    std::vector<float> Mix(int frames = 64) {
        std::vector<float> out(static_cast<std::size_t>(frames) * 2);
        audio.Render(out);
        return out;
    }

    AudioSystem audio;
    TestListener listener;
};

}  // namespace

// The time is the clip's 2 s divided by the size of the pitch, so -2 takes 1 s just as 2 does.
// Pitch 10 ends after 2/3 s, which means that the speed is held at 3.
TEST_F(AudioSystemTest, AOneShotKeepsItsEmitterPlayingForClipLengthOverPitchInRealTime) {
    const struct {
        float pitch;
        double seconds;
    } cases[] = {{1, 2}, {2, 1}, {0.5f, 4}, {-2, 1}, {10, 2.0 / 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pitch);
        // Each case starts at 100 again, so the clock goes back here. The emitter of the case
        // before is gone by then.
        At(100);
        auto id = audio.CreateEmitter();
        audio.State(id)->pitch = c.pitch;
        audio.PlayOneShot(id, Constant(0.1f, 2));
        EXPECT_TRUE(audio.IsPlaying(id));
        At(100 + c.seconds * 0.5);
        // An update halfway splits the measured time in two, and the parts have to add up to the
        // same end.
        audio.Update();
        At(100 + c.seconds - 0.01);
        EXPECT_TRUE(audio.IsPlaying(id));
        At(100 + c.seconds + 0.01);
        EXPECT_FALSE(audio.IsPlaying(id)) << "measured, even before the next update";
        audio.Update();
        // The clock alone ends the sound for IsPlaying; the update is what takes it off the list.
        EXPECT_EQ(audio.SoundCount(), 0);
        audio.DestroyEmitter(id);
    }
}

TEST_F(AudioSystemTest, PitchChangesPausingAndStoppingMoveTheEnd) {
    auto id = audio.CreateEmitter();
    At(0);
    audio.PlayOneShot(id, Constant(0.1f, 2));
    At(1);
    audio.Update();  // 1 s of the clip played at pitch 1
    audio.State(id)->pitch = 2;
    // One second of clip is left, which takes 0.5 s at pitch 2. The end is therefore at 1.5,
    // between the two checks.
    At(1.4);
    EXPECT_TRUE(audio.IsPlaying(id));
    At(1.6);
    EXPECT_FALSE(audio.IsPlaying(id)) << "the second half at double speed";

    audio.Stop(id);
    audio.State(id)->pitch = 1;
    At(10);
    audio.PlayOneShot(id, Constant(0.1f, 1));
    At(10.5);
    // No update ran since the start at 10, so pausing itself has to count the 0.5 s played so far.
    audio.Pause(id);
    EXPECT_FALSE(audio.IsPlaying(id));
    EXPECT_TRUE(audio.IsPaused(id));
    At(30);
    audio.Update();
    // The 19.5 s of pause don't count. The remaining 0.5 s runs from here and ends at 30.5.
    audio.UnPause(id);
    At(30.49);
    EXPECT_TRUE(audio.IsPlaying(id));
    At(30.51);
    EXPECT_FALSE(audio.IsPlaying(id));

    audio.State(id)->pitch = 0;
    audio.PlayOneShot(id, Constant(0.1f, 1));
    At(100);
    audio.Update();
    EXPECT_TRUE(audio.IsPlaying(id)) << "pitch 0 stands still";
    audio.Stop(id);
    EXPECT_FALSE(audio.IsPlaying(id));
}

TEST_F(AudioSystemTest, TheMainClipLoopsUntilStoppedAndPlayRestartsIt) {
    auto id = audio.CreateEmitter();
    audio.State(id)->loop = true;
    At(0);
    audio.Play(id, Constant(0.1f, 1));
    audio.PlayOneShot(id, Constant(0.1f, 0.5));
    // Three whole rounds and 0.25 s of the fourth. The one-shot ended at 0.5 although the emitter
    // loops, because loop applies to the main clip only.
    At(3.25);
    audio.Update();
    EXPECT_TRUE(audio.IsPlaying(id));
    EXPECT_NEAR(audio.MainTime(id), 0.25, 1e-6);
    EXPECT_EQ(audio.SoundCount(), 1) << "the one-shot ended";

    audio.State(id)->loop = false;  // it ends at the end of the current round
    // The current round began at 3 and ends at 4, so the two checks lie on either side of that.
    At(3.9);
    audio.Update();
    EXPECT_TRUE(audio.IsPlaying(id));
    At(4.1);
    audio.Update();
    EXPECT_FALSE(audio.IsPlaying(id));

    audio.Play(id, Constant(0.1f, 1));
    At(4.6);
    audio.Play(id, Constant(0.1f, 1));  // from the start again
    // The first start would have ended at 5.1. Still playing at 5.5, 0.9 s in, shows that the
    // second Play began anew.
    At(5.5);
    EXPECT_TRUE(audio.IsPlaying(id));
    EXPECT_NEAR(audio.MainTime(id), 0.9, 1e-6);
    audio.Play(id, nullptr);
    EXPECT_FALSE(audio.IsPlaying(id)) << "playing no clip stops the main clip";
}

TEST_F(AudioSystemTest, FlatSoundsFollowVolumeAndMixerGroupsAndGoStraightOutWithoutAGroup) {
    AudioMixer mixer;
    auto sounds = mixer.AddGroup("Sounds");
    auto ui = mixer.AddGroup("UI", sounds);
    mixer.ExposeParameter("SoundsVolume", sounds, AudioMixer::Target::Volume);
    mixer.ExposeParameter("UIVolume", ui, AudioMixer::Target::Volume);
    auto id = audio.CreateEmitter();
    audio.State(id)->volume = 0.8f;
    audio.State(id)->output = ui;
    audio.State(id)->position = Vector3{1000, 0, 0};  // flat: distance plays no part
    // The clip's 0.5, the emitter's 0.8 and the one-shot's own 0.5 multiply to 0.2, the level of
    // the first row.
    audio.PlayOneShot(id, Constant(0.5f, 1), 0.5f);

    // Gains multiply along the path from UI through Sounds to the master, and -6.0206 dB is a
    // half: two of them turn 0.2 into 0.05. A group at -80 is silent, and +20 on the master can't
    // bring it back.
    const struct {
        float soundsDb, uiDb, master;
        float expected;
    } cases[] = {
        {0, 0, 0, 0.2f},
        {-6.0206f, 0, 0, 0.1f},
        {-6.0206f, -6.0206f, 0, 0.05f},
        {0, 0, 6.0206f, 0.4f},
        {-80, 0, 0, 0},
        {0, -80, 20, 0},
    };
    for (const auto& c : cases) {
        mixer.SetFloat("SoundsVolume", c.soundsDb);
        mixer.SetFloat("UIVolume", c.uiDb);
        mixer.Master()->SetVolume(c.master);
        auto out = Mix();
        // Samples 10 and 11 are the left and right of frame 5.
        EXPECT_NEAR(out[10], c.expected, 1e-4f) << c.soundsDb << " " << c.uiDb << " " << c.master;
        EXPECT_NEAR(out[11], c.expected, 1e-4f);
    }
    audio.State(id)->output = nullptr;
    // Muting the master proves the bypass: with no output group the sound keeps its 0.2.
    mixer.Master()->SetVolume(-80);
    EXPECT_NEAR(Mix()[10], 0.2f, 1e-4f);
}

TEST_F(AudioSystemTest, PositionalSoundsRollOffAndPanFromTheActiveListener) {
    listener.state.position = Vector3{0, 0, 10};
    listener.state.right = Vector3{1, 0, 0};
    auto id = audio.CreateEmitter();
    // The reference is used through the whole loop, so the emitter must not be destroyed before
    // its end.
    AudioEmitterState& s = *audio.State(id);
    s.rolloffMode = AudioRolloffMode::Linear;
    s.minDistance = 1;
    s.maxDistance = 11;
    audio.State(id)->loop = true;
    audio.Play(id, Constant(0.5f, 1));

    // Linear rolloff from 1 to 11 gives (11 - 6) / 10 = 0.5 at distance 6, so the clip's 0.5
    // becomes 0.25. A blend of 0.5 mixes the flat and the positional gain evenly: beyond the
    // maximum that is half of 0.5. Panning only takes away from the far ear; the near one keeps
    // 0.25.
    const struct {
        Vector3 offset;
        float blend, spread;
        float left, right;
    } cases[] = {
        {{0, 0, 6}, 1, 180, 0.25f, 0.25f},    // halfway out: half
        {{0, 0, 0.5f}, 1, 180, 0.5f, 0.5f},   // inside the minimum distance
        {{0, 0, 20}, 1, 180, 0, 0},           // beyond the maximum
        {{0, 0, 20}, 0, 180, 0.5f, 0.5f},     // flat
        {{0, 0, 20}, 0.5f, 180, 0.25f, 0.25f},// half positional
        {{6, 0, 0}, 1, 0, 0, 0.25f},          // to the right, no spread
        {{-6, 0, 0}, 1, 0, 0.25f, 0},         // to the left
        {{6, 0, 0}, 1, 90, 0.125f, 0.25f},    // half the panning
    };
    for (const auto& c : cases) {
        // The listener stands at z = 10, so a distance taken from the origin by mistake would
        // fail: offset 6 lies at z = 16.
        s.position = listener.state.position + c.offset;
        s.spatialBlend = c.blend;
        s.spread = c.spread;
        auto out = Mix();  // the first frames ramp from the last gains; the last frame has the new ones
        EXPECT_NEAR(out[out.size() - 2], c.left, 1e-3f) << c.offset.x << " " << c.offset.z << " " << c.blend;
        EXPECT_NEAR(out[out.size() - 1], c.right, 1e-3f) << c.offset.x << " " << c.offset.z << " " << c.blend;
    }
}

TEST_F(AudioSystemTest, TheFirstEnabledListenerHearsAndWithoutOneNothingIsHeard) {
    TestListener second;
    // Far beyond the maximum distance of 10 set below, so which listener is in use can be told
    // from the level alone.
    second.state.position = Vector3{100, 0, 0};
    audio.AddListener(&second);
    auto id = audio.CreateEmitter();
    audio.State(id)->spatialBlend = 1;
    audio.State(id)->rolloffMode = AudioRolloffMode::Linear;
    audio.State(id)->maxDistance = 10;
    audio.State(id)->loop = true;
    audio.Play(id, Constant(0.5f, 1));

    EXPECT_EQ(audio.ActiveListener(), &listener);
    // The emitter and the first listener are both at the origin, so the clip is heard in full.
    EXPECT_NEAR(Mix().back(), 0.5f, 1e-4f);
    {
        LogCapture log;
        audio.Update();
        EXPECT_TRUE(log.Contains("2 audio listeners enabled", LogType::Warning));
        audio.Update();
        EXPECT_EQ(log.Entries().size(), 1u) << "said once";
    }
    listener.enabled = false;
    EXPECT_EQ(audio.ActiveListener(), &second);
    EXPECT_NEAR(Mix().back(), 0.0f, 1e-4f) << "the second listener is far away";
    second.enabled = false;
    EXPECT_EQ(audio.ActiveListener(), nullptr);
    // Even a flat sound, which needs no position, is silent while no listener is enabled.
    audio.State(id)->spatialBlend = 0;
    EXPECT_EQ(Mix().back(), 0.0f);
    // The second listener is a local and goes away before the fixture's system, which was given a
    // pointer to it.
    audio.RemoveListener(&second);
    listener.enabled = true;
    EXPECT_NEAR(Mix().back(), 0.5f, 1e-4f);
}

TEST_F(AudioSystemTest, PitchResamplesAndTheLowPassTakesTheHighsOut) {
    // Each sample is its own index over 100, so an output value tells which clip frame was read.
    std::vector<float> ramp(100);
    for (int i = 0; i < 100; ++i) ramp[i] = i / 100.0f;
    auto id = audio.CreateEmitter();
    audio.State(id)->pitch = 2;
    audio.PlayOneShot(id, AudioClip::FromSamples("ramp", 1, RATE, ramp));
    auto out = Mix(60);
    EXPECT_NEAR(out[2 * 10], 0.2f, 1e-5f) << "frame 10 at double speed is clip frame 20";
    EXPECT_NEAR(out[2 * 49], 0.98f, 1e-5f);
    EXPECT_EQ(out[2 * 50], 0.0f) << "the clip is over after 50 frames";
    // Removed so that the next sound is mixed alone.
    audio.DestroyEmitter(id);

    // A clip at half the output rate is stretched: frame 1 lies between clip frames 0 and 1.
    id = audio.CreateEmitter();
    audio.PlayOneShot(id, AudioClip::FromSamples("slow", 1, RATE / 2, {0.0f, 0.5f, 1.0f}));
    out = Mix(4);
    // Output frame 1 is clip position 0.5, halfway between 0 and 0.5. Frame 2 falls exactly on
    // clip frame 1.
    EXPECT_NEAR(out[2], 0.25f, 1e-5f);
    EXPECT_NEAR(out[4], 0.5f, 1e-5f);
    audio.DestroyEmitter(id);

    // The highest frequency there is: +1, -1, +1, ...
    std::vector<float> nyquist(RATE / 10);
    for (std::size_t i = 0; i < nyquist.size(); ++i) nyquist[i] = i % 2 ? -1.0f : 1.0f;
    AudioMixer mixer;
    auto music = mixer.AddGroup("Music");
    mixer.ExposeParameter("LowPass", music, AudioMixer::Target::LowPassCutoff);
    // The bounds get looser or tighter with the cutoff: at 22000 the tone has to pass almost
    // untouched, at 15000 it is weakened, and at 500 hardly anything may be left.
    const struct {
        float cutoff;
        float atMost, atLeast;
    } cases[] = {{22000, 1.0f, 0.999f}, {15000, 0.9f, 0.3f}, {500, 0.05f, 0.0f}};
    for (const auto& c : cases) {
        auto e = audio.CreateEmitter();
        audio.State(e)->output = music;
        audio.PlayOneShot(e, AudioClip::FromSamples("nyquist", 1, RATE, nyquist));
        mixer.SetFloat("LowPass", c.cutoff);
        out = Mix(2000);
        float peak = 0;
        // Starts at sample 1000, which is frame 500, to leave out the time the filter needs to
        // settle.
        for (std::size_t i = 1000; i < out.size(); ++i) peak = std::max(peak, std::fabs(out[i]));
        EXPECT_LE(peak, c.atMost) << c.cutoff;
        EXPECT_GE(peak, c.atLeast) << c.cutoff;
        audio.DestroyEmitter(e);
    }
}

TEST_F(AudioSystemTest, StereoClipsKeepTheirChannelsAndLoudMixesAreClipped) {
    auto id = audio.CreateEmitter();
    // Two stereo frames, left and right in turn. Each channel has to come out on its own side.
    audio.PlayOneShot(id, AudioClip::FromSamples("stereo", 2, RATE, {0.25f, -0.5f, 0.25f, -0.5f}));
    auto out = Mix(2);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], -0.5f);
    audio.DestroyEmitter(id);

    for (int i = 0; i < 3; ++i) {
        auto loud = audio.CreateEmitter();
        audio.PlayOneShot(loud, Constant(0.6f, 1));
    }
    // Three times 0.6 adds up to 1.8, which is cut to 1.
    out = Mix(4);
    EXPECT_EQ(out[0], 1.0f);
}

TEST_F(AudioSystemTest, TheNullDeviceCapturesTheFramesOfTheRealTimeThatPassed) {
    auto device = std::make_unique<NullAudioDevice>();
    // The system takes over the device, so this pointer is good only as long as the system lives.
    NullAudioDevice* null = device.get();
    null->SetCapture(true);
    TimeDriver::Reset();
    AudioSystem system(std::move(device));
    EXPECT_EQ(AudioSystem::I(), &system);
    TestListener ear;
    system.AddListener(&ear);
    int refreshed = 0;
    // The callback lets an emitter's owner write its state afresh. It runs once for each update,
    // which makes 2 by the check below.
    auto id = system.CreateEmitter([&](AudioEmitterState& s) {
        ++refreshed;
        s.volume = 0.5f;
    });
    system.Update();  // the device starts counting here
    system.PlayOneShot(id, Constant(1.0f, 0.01));
    At(0.02);
    system.Update();
    EXPECT_EQ(refreshed, 2);
    // 20 ms of frames with two samples each. The time before the first update isn't counted.
    ASSERT_EQ(null->Captured().size(), static_cast<std::size_t>(RATE * 0.02) * 2);
    // Sample 100 is the left of frame 50, within the 10 ms clip: 1 times the volume of 0.5 from
    // the callback.
    EXPECT_FLOAT_EQ(null->Captured()[100], 0.5f);
    EXPECT_EQ(null->Captured().back(), 0.0f) << "the 10 ms clip is over";
    EXPECT_FALSE(system.IsPlaying(id));
}

// Logarithmic is minimum over distance, 2 / 4 = 0.5, and stays at 2 / 10 = 0.2 beyond the maximum.
// Linear gives (10 - 6) / (10 - 2) = 0.5 at 6. The custom curve is read at distance over maximum,
// so 5 is looked up at 0.5 and 50 counts as its end.
TEST(AudioEmitterState, RolloffModes) {
    AudioEmitterState s;
    s.minDistance = 2;
    s.maxDistance = 10;
    // Both tangents are -1, which makes the curve a straight line from 1 to 0.
    s.customRolloffCurve = AnimationCurve{{0, 1, -1, -1}, {1, 0, -1, -1}};
    const struct {
        AudioRolloffMode mode;
        float distance;
        float factor;
    } cases[] = {
        {AudioRolloffMode::Logarithmic, 1, 1},    {AudioRolloffMode::Logarithmic, 4, 0.5f},
        {AudioRolloffMode::Logarithmic, 10, 0.2f}, {AudioRolloffMode::Logarithmic, 100, 0.2f},
        {AudioRolloffMode::Linear, 2, 1},         {AudioRolloffMode::Linear, 6, 0.5f},
        {AudioRolloffMode::Linear, 12, 0},        {AudioRolloffMode::Custom, 0, 1},
        {AudioRolloffMode::Custom, 5, 0.5f},      {AudioRolloffMode::Custom, 50, 0},
    };
    for (const auto& c : cases) {
        s.rolloffMode = c.mode;
        EXPECT_NEAR(s.Rolloff(c.distance), c.factor, 1e-5f) << static_cast<int>(c.mode) << " " << c.distance;
    }
    s.rolloffMode = AudioRolloffMode::Linear;
    s.maxDistance = 1;  // below the minimum: a step at the minimum distance
    EXPECT_EQ(s.Rolloff(1.9f), 1);
    EXPECT_EQ(s.Rolloff(2.1f), 0);
    s.rolloffMode = AudioRolloffMode::Logarithmic;
    s.minDistance = 0;
    // A minimum of 0 makes the logarithmic factor 0 / 0.5 = 0.
    EXPECT_EQ(s.Rolloff(0.5f), 0);
    // A NaN distance counts as full volume, so the factor is still a usable number.
    EXPECT_EQ(s.Rolloff(std::numeric_limits<float>::quiet_NaN()), 1);
}

TEST(AudioOutputDevice, CreatesTheNamedDeviceAndFallsBackToTheNullDevice) {
    LogCapture log;
    EXPECT_EQ(AudioOutputDevice::Create("")->Name(), "null");
    EXPECT_EQ(AudioOutputDevice::Create("null")->Name(), "null");
    // An unknown name still yields a working device, with a warning, so callers can use the result
    // at once.
    EXPECT_EQ(AudioOutputDevice::Create("speakers")->Name(), "null");
    EXPECT_TRUE(log.Contains("unknown output device", LogType::Warning));

}

// SDL's dummy driver plays into nothing, without a sound card, but asks for sound on its thread as
// a sound card would: the system mixes there while the main thread goes on changing the sounds.
TEST(AudioOutputDevice, TheSdlDeviceMixesOnItsOwnThreadWhileTheGameChangesTheSounds) {
    // Set only while the device opens, so that code running later in this process doesn't inherit
    // the choice.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto device = SdlAudioDevice::Open();
    unsetenv("SDL_AUDIODRIVER");
    if (!device) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    SdlAudioDevice* sdl = device.get();
    EXPECT_TRUE(sdl->Pulls());
    EXPECT_EQ(sdl->SampleRate(), SdlAudioDevice::SAMPLE_RATE);
    {
        AudioSystem audio(std::move(device));
        struct Ear : IAudioListener {
            bool ListenerEnabled() const override { return true; }
            AudioListenerState ListenerState() const override { return {}; }
        } ear;
        audio.AddListener(&ear);
        const auto id = audio.CreateEmitter();
        {
            // The device's thread may be mixing already, so the state is written under the lock.
            // The braces release it before the next call.
            const auto lock = audio.Lock();
            audio.State(id)->loop = true;
        }
        // 4800 frames are 0.1 s, and looping keeps the 0.5 level going however long the test runs.
        audio.Play(id, AudioClip::FromSamples("half", 1, 48000, std::vector<float>(4800, 0.5f)));
        // A clip that decodes when first heard is decoded here, never on the device's thread.
        const auto later = AudioClip::Deferred("later", 1, 48000, 480, [] { return std::vector<float>(480, 0.1f); });
        audio.PlayOneShot(id, later);
        EXPECT_TRUE(later->Decoded());
        audio.Update();
        const auto start = std::chrono::steady_clock::now();
        float heard = 0;
        // The device plays in real time, so the loop waits for it but gives up after 3 s. The
        // checks below then fail instead of the test hanging.
        for (int i = 0; std::chrono::steady_clock::now() - start < std::chrono::seconds(3); ++i) {
            audio.Update();
            audio.PlayOneShot(id, AudioClip::FromSamples("tick", 1, 48000, std::vector<float>(480, 0.1f)));
            // Pauses in one round of seven, beginning with the first, and resumes in the others,
            // so the sounds change while the device mixes.
            if (i % 7 == 0) audio.Pause(id);
            else audio.UnPause(id);
            // Keeps the highest peak seen, as the latest one may come from a moment when the
            // emitter was paused.
            heard = std::max(heard, sdl->LastPeak());
            if (sdl->FramesPlayed() > 4 * SdlAudioDevice::BUFFER_FRAMES && heard >= 0.5f) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Checked inside this block because the system owns the device, and the pointer to it ends
        // with the system.
        EXPECT_GT(sdl->FramesPlayed(), 4 * SdlAudioDevice::BUFFER_FRAMES);
        EXPECT_GE(heard, 0.5f) << "the loop was mixed in the device's callback";
    }
    // The system is gone: its renderer is no longer called.
}

TEST(AudioSystemCurrent, TheCurrentSystemIsAlwaysALiveOne) {
    // Destroyed in creation order, in reverse, and from the middle.
    const std::vector<std::vector<int>> orders = {{0, 1, 2}, {2, 1, 0}, {1, 0, 2}, {1, 2, 0}};
    for (const auto& order : orders) {
        SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
        std::unique_ptr<AudioSystem> systems[3];
        for (auto& s : systems) s = std::make_unique<AudioSystem>();
        EXPECT_EQ(AudioSystem::I(), systems[2].get()) << "the newest is current";
        for (int index : order) {
            systems[index].reset();
            AudioSystem* current = AudioSystem::I();
            // Null counts as live here; the last check in the loop allows it only once all three
            // are gone.
            bool live = current == nullptr;
            for (auto& s : systems) live = live || s.get() == current;
            EXPECT_TRUE(live) << "after destroying system " << index;
            EXPECT_TRUE(current || (!systems[0] && !systems[1] && !systems[2]));
        }
        EXPECT_EQ(AudioSystem::I(), nullptr);
    }
}
