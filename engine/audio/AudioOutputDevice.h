#pragma once
// Where mixed sound goes: 32-bit float stereo frames, interleaved, at the device's sample rate.
// A pushed device (the null device of tests and headless runs): once a frame the audio system
// asks how many frames it wants and hands them over. A pulling device (the SDL2 device of
// windowed play) asks for frames itself, from its own thread, through the renderer the audio
// system installs. The device is chosen at start by name.

#include <functional>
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

    // Fills its buffer with mixed frames (silence when it has nothing to mix).
    using Renderer = std::function<void(std::span<float> interleaved)>;
    // Whether the device asks for frames itself (then FramesWanted and Submit are not used).
    virtual bool Pulls() const { return false; }
    // The renderer a pulling device calls from its thread; an empty one silences it. When this
    // returns, the previous renderer is no longer running and will not be called again.
    virtual void SetRenderer(Renderer renderer) { (void)renderer; }

    // "sdl" opens the SDL2 device (the null device, with a warning, when it cannot be opened);
    // "null" or an empty name the null device; any other name the null device with a warning.
    static std::unique_ptr<AudioOutputDevice> Create(std::string_view kind);
};

}  // namespace engine
