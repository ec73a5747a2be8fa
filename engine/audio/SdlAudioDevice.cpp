/*
 * Opens an SDL output device and fills its buffers from a callback on SDL's audio thread. The
 * callback asks the installed renderer for samples, then updates two atomic counters that other
 * threads can read. SetRenderer swaps the renderer under SDL's device lock, so a swap never
 * overlaps a mix.
 */
#include "engine/audio/SdlAudioDevice.h"

#include "engine/core/Debug.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogErrorFormat("SDL audio couldn't start: {0}", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> self(new SdlAudioDevice());
    SDL_AudioSpec want{};
    want.freq = SAMPLE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = CHANNELS;
    want.samples = BUFFER_FRAMES;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = self.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        Debug::LogErrorFormat("SDL audio device couldn't be opened: {0}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    self->device = id;
    // SDL opens devices paused, so callbacks begin only here, once the object holds its device id.
    SDL_PauseAudioDevice(id, 0);
    Debug::LogFormat("SDL audio: {0} driver, {1} Hz", SDL_GetCurrentAudioDriver(), SAMPLE_RATE);
    return self;
}

SdlAudioDevice::~SdlAudioDevice() {
    SDL_CloseAudioDevice(device);  // waits for a running callback
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::SetRenderer(Renderer next) {
    SDL_LockAudioDevice(device);  // the callback is not running while the lock is held
    renderer = std::move(next);
    SDL_UnlockAudioDevice(device);
}

void SdlAudioDevice::Callback(void* userdata, std::uint8_t* stream, int bytes) {
    auto* self = static_cast<SdlAudioDevice*>(userdata);
    // SDL gives the length in bytes: 1024 frames of two float channels are 8192 bytes, so 2048
    // samples.
    const std::size_t samples = static_cast<std::size_t>(std::max(bytes, 0)) / sizeof(float);
    std::span<float> out(reinterpret_cast<float*>(stream), samples);
    // SDL2 does not clear the buffer first, so silence has to be written when no renderer is set.
    if (self->renderer) self->renderer(out);
    else std::fill(out.begin(), out.end(), 0.0f);
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::abs(v));
    self->lastPeak = peak;
    self->framesPlayed += static_cast<std::int64_t>(samples / CHANNELS);
}

}  // namespace engine
