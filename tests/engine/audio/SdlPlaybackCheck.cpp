// A check by ear, not run by CI: plays sound through the SDL2 device on the machine's sound card.
//   build/engine_tests --gtest_also_run_disabled_tests --gtest_filter='SdlPlayback.*'
// You hear, over about four seconds: a 440 Hz tone in the middle (1 s), the tone moving from the
// left ear to the right (1.5 s), then the tone growing dull as a low-pass closes (1.5 s). With
// QV_AUDIO_CHECK_WAV=<file.wav> that clip is played first, once, at its own length.
// SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=out.raw writes the sound to a file instead.

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

using namespace engine;

namespace {

struct Ear : IAudioListener {
    bool ListenerEnabled() const override { return true; }
    AudioListenerState ListenerState() const override { return {}; }
};

// Runs the audio system on the real clock for `seconds`, calling `each` with the share passed.
template <class Each>
void RunFor(AudioSystem& audio, double& clock, double seconds, Each each) {
    const auto start = std::chrono::steady_clock::now();
    const double base = clock;
    for (;;) {
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (t >= seconds) break;
        clock = base + t;
        TimeDriver::SetRealtime(clock);
        each(t / seconds);
        audio.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

TEST(SdlPlayback, DISABLED_PlaysThroughTheSoundCard) {
    auto device = SdlAudioDevice::Open();
    ASSERT_TRUE(device) << "SDL could not open an audio device";
    TimeDriver::Reset();
    AudioSystem audio(std::move(device));
    Ear ear;
    audio.AddListener(&ear);
    double clock = 0;

    if (const char* path = std::getenv("QV_AUDIO_CHECK_WAV")) {
        auto clip = AudioClip::LoadWav(path);
        ASSERT_TRUE(clip);
        auto e = audio.CreateEmitter();
        audio.PlayOneShot(e, clip);
        RunFor(audio, clock, clip->Length() + 0.2, [](double) {});
        EXPECT_FALSE(audio.IsPlaying(e));
    }

    std::vector<float> tone(48000);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.3f * std::sin(2 * 3.14159265f * 440 * i / 48000.0f);
    AudioMixer mixer;
    auto group = mixer.AddGroup("Check");
    mixer.ExposeParameter("CheckLowPass", group, AudioMixer::Target::LowPassCutoff);
    auto id = audio.CreateEmitter();
    AudioEmitterState& s = *audio.State(id);
    s.loop = true;
    s.output = group;
    audio.Play(id, AudioClip::FromSamples("tone", 1, 48000, tone));
    RunFor(audio, clock, 1.0, [](double) {});
    s.spatialBlend = 1;
    s.rolloffMode = AudioRolloffMode::Linear;
    s.maxDistance = 100;
    RunFor(audio, clock, 1.5, [&](double f) { s.position = Vector3{static_cast<float>(-3 + 6 * f), 0, 1}; });
    s.spatialBlend = 0;
    RunFor(audio, clock, 1.5, [&](double f) { mixer.SetFloat("CheckLowPass", static_cast<float>(22000 * std::pow(0.005, f))); });
    audio.Stop(id);
    RunFor(audio, clock, 0.2, [](double) {});
    TimeDriver::Reset();
}
