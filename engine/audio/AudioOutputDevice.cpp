/*
 * Picks the output by name and falls back to the null device, so callers get a device even when
 * the name is unknown or SDL fails to open.
 */
#include "engine/audio/AudioOutputDevice.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Debug.h"

namespace engine {

std::unique_ptr<AudioOutputDevice> AudioOutputDevice::Create(std::string_view kind) {
    if (kind == "sdl") {
        // A null result falls through to the null device.
        if (auto device = SdlAudioDevice::Open()) return device;
        Debug::LogWarning("Audio: the SDL device couldn't be opened; playing without sound");
    } else if (!kind.empty() && kind != "null") {
        Debug::LogWarningFormat("Audio: unknown output device \"{0}\"; playing without sound", kind);
    }
    return std::make_unique<NullAudioDevice>();
}

}  // namespace engine
