#pragma once
// The SDL2 output device for windowed play: a queue of mixed frames that SDL plays on its own
// thread. The audio system keeps LATENCY frames queued, so parameter changes are heard within
// that time. Set SDL_AUDIODRIVER (e.g. "dummy") to choose SDL's driver.

#include "engine/audio/AudioOutputDevice.h"

#include <cstdint>
#include <memory>

namespace engine {

class SdlAudioDevice : public AudioOutputDevice {
public:
    static constexpr int SAMPLE_RATE = 48000;
    static constexpr int LATENCY_FRAMES = 4096;  // about 85 ms

    // None (logged with SDL's reason) when SDL's audio cannot be opened.
    static std::unique_ptr<SdlAudioDevice> Open();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    std::string_view Name() const override { return "sdl"; }
    int SampleRate() const override { return SAMPLE_RATE; }
    int FramesWanted(double now) override;
    void Submit(std::span<const float> interleaved) override;

    int QueuedFrames() const;

private:
    explicit SdlAudioDevice(std::uint32_t device);
    std::uint32_t device;
};

}  // namespace engine
