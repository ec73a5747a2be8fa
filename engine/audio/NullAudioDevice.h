#pragma once
// An output device without sound. By default it wants nothing, so nothing is mixed; with capture
// on it wants exactly the frames of the real time that passed, as a sound card would, and keeps
// the most recent ones (up to MAX_CAPTURE_SECONDS) for tests to read.

#include "engine/audio/AudioOutputDevice.h"

#include <vector>

namespace engine {

class NullAudioDevice : public AudioOutputDevice {
public:
    static constexpr int DEFAULT_SAMPLE_RATE = 48000;
    static constexpr double MAX_CAPTURE_SECONDS = 10;

    explicit NullAudioDevice(int sampleRate = DEFAULT_SAMPLE_RATE);

    std::string_view Name() const override { return "null"; }
    int SampleRate() const override { return sampleRate; }
    int FramesWanted(double now) override;
    void Submit(std::span<const float> interleaved) override;

    void SetCapture(bool on) { capture = on; }
    bool Capture() const { return capture; }
    const std::vector<float>& Captured() const { return captured; }
    void ClearCaptured() { captured.clear(); }

private:
    int sampleRate;
    bool capture = false;
    bool started = false;
    double lastNow = 0;
    double owed = 0;  // fractional frames carried from one call to the next
    std::vector<float> captured;
};

}  // namespace engine
