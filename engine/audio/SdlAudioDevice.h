#pragma once
// The SDL2 output device for windowed play. SDL calls for sound on its own audio thread, and the
// device mixes right there through the audio system's renderer, so what is heard is at most one
// buffer (BUFFER_FRAMES, about 21 ms) behind the game. Set SDL_AUDIODRIVER (e.g. "dummy") to
// choose SDL's driver.

#include "engine/audio/AudioOutputDevice.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace engine {

class SdlAudioDevice : public AudioOutputDevice {
public:
    static constexpr int SAMPLE_RATE = 48000;
    static constexpr int BUFFER_FRAMES = 1024;

    // None (logged with SDL's reason) when SDL's audio cannot be opened.
    static std::unique_ptr<SdlAudioDevice> Open();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    std::string_view Name() const override { return "sdl"; }
    int SampleRate() const override { return SAMPLE_RATE; }
    int FramesWanted(double) override { return 0; }
    void Submit(std::span<const float>) override {}
    bool Pulls() const override { return true; }
    void SetRenderer(Renderer renderer) override;

    // Frames handed to SDL so far (mixed or silent), and the largest sample of the last buffer.
    std::int64_t FramesPlayed() const { return framesPlayed.load(); }
    float LastPeak() const { return lastPeak.load(); }

private:
    SdlAudioDevice() = default;
    static void Callback(void* self, std::uint8_t* stream, int bytes);

    std::uint32_t device = 0;
    Renderer renderer;  // called only on SDL's audio thread, changed under SDL's device lock
    std::atomic<std::int64_t> framesPlayed{0};
    std::atomic<float> lastPeak{0};
};

}  // namespace engine
