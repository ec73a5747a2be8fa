// Mixing 32 playing sources at 48 kHz: each a looping clip, fully positional with roll-off and
// panning around the listener, routed through a mixer group with a low-pass filter under the
// master. One iteration mixes 1024 stereo frames (21.3 ms of sound, one device buffer). The goal
// is under 5% of one core: the "core share" counter is the mixing time over the sound's length.

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

constexpr int SOURCES = 32;
constexpr int RATE = 48000;
constexpr int FRAMES = 1024;

struct Ear : engine::IAudioListener {
    bool ListenerEnabled() const override { return true; }
    engine::AudioListenerState ListenerState() const override { return {}; }
};

void BM_Mix32Sources(benchmark::State& state) {
    engine::AudioSystem audio(std::make_unique<engine::NullAudioDevice>(RATE));
    Ear ear;
    audio.AddListener(&ear);
    engine::AudioMixer mixer;
    auto group = mixer.AddGroup("Sounds");
    mixer.ExposeParameter("Cutoff", group, engine::AudioMixer::Target::LowPassCutoff);
    mixer.SetFloat("Cutoff", 1500);
    std::vector<float> tone(RATE / 2);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.2f * std::sin(static_cast<float>(i) * 0.05f);
    auto clip = engine::AudioClip::FromSamples("tone", 1, 22050, tone);  // resampled to the device's rate
    for (int i = 0; i < SOURCES; ++i) {
        const auto id = audio.CreateEmitter();
        engine::AudioEmitterState& s = *audio.State(id);
        s.loop = true;
        s.output = group;
        s.spatialBlend = 1;
        s.rolloffMode = engine::AudioRolloffMode::Linear;
        s.maxDistance = 40;
        s.spread = 60;
        const float angle = static_cast<float>(i) * 0.7f;
        s.position = {std::cos(angle) * (1 + i), 0, std::sin(angle) * (1 + i)};
        s.pitch = 0.8f + 0.01f * static_cast<float>(i);
        audio.Play(id, clip);
    }
    std::vector<float> out(FRAMES * 2);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        audio.Render(out);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(out.data());
    }
    const double soundSeconds = static_cast<double>(state.iterations()) * FRAMES / RATE;
    state.counters["core share"] = seconds / soundSeconds;
}
BENCHMARK(BM_Mix32Sources);

}  // namespace
