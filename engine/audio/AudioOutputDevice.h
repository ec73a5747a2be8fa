#pragma once
// Where mixed sound goes: 32-bit float stereo frames, interleaved, at the device's sample rate.
// Once a frame the audio system asks how many frames the device wants and hands them over.
// Two devices exist: the null device (tests and headless runs) and the SDL2 device (windowed
// play), chosen at start by name.

#include <memory>
#include <span>
#include <string_view>

namespace engine {

class AudioOutputDevice {
public:
    static constexpr int CHANNELS = 2;

    virtual ~AudioOutputDevice() = default;

    virtual std::string_view Name() const = 0;
    virtual int SampleRate() const = 0;
    // Frames to mix now; `now` is the real time in seconds.
    virtual int FramesWanted(double now) = 0;
    // Takes frames x CHANNELS samples.
    virtual void Submit(std::span<const float> interleaved) = 0;

    // "sdl" opens the SDL2 device (the null device, with a warning, when it cannot be opened);
    // "null" or an empty name the null device; any other name the null device with a warning.
    static std::unique_ptr<AudioOutputDevice> Create(std::string_view kind);
};

}  // namespace engine
