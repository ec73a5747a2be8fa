#include "engine/audio/SdlAudioDevice.h"

#include "engine/core/Debug.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogErrorFormat("SDL audio couldn't start: {0}", SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = SAMPLE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = CHANNELS;
    want.samples = 1024;
    want.callback = nullptr;  // queued, not pulled
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        Debug::LogErrorFormat("SDL audio device couldn't be opened: {0}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(id, 0);
    Debug::LogFormat("SDL audio: {0} driver, {1} Hz", SDL_GetCurrentAudioDriver(), SAMPLE_RATE);
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(id));
}

SdlAudioDevice::SdlAudioDevice(std::uint32_t id) : device(id) {}

SdlAudioDevice::~SdlAudioDevice() {
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioDevice::QueuedFrames() const {
    return static_cast<int>(SDL_GetQueuedAudioSize(device) / (sizeof(float) * CHANNELS));
}

int SdlAudioDevice::FramesWanted(double) { return std::max(LATENCY_FRAMES - QueuedFrames(), 0); }

void SdlAudioDevice::Submit(std::span<const float> interleaved) {
    if (interleaved.empty()) return;
    if (SDL_QueueAudio(device, interleaved.data(), static_cast<Uint32>(interleaved.size_bytes())) != 0)
        Debug::LogWarningFormat("SDL audio: couldn't queue sound: {0}", SDL_GetError());
}

}  // namespace engine
