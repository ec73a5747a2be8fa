#pragma once
// One group (bus) of an audio mixer: a volume in decibels and a low-pass filter cut-off, applied
// to everything routed to it, after which its sound goes on to its parent group. The master group
// has no parent. Groups are shared: sources hold their output group by shared pointer.

#include <atomic>
#include <memory>
#include <string>

namespace engine {

class AudioMixerGroup {
public:
    static constexpr float MIN_VOLUME_DB = -80.0f;  // silent
    static constexpr float MAX_VOLUME_DB = 20.0f;
    static constexpr float MIN_CUTOFF_HZ = 10.0f;
    static constexpr float LOW_PASS_OFF_HZ = 22000.0f;  // at this cut-off or above the filter is bypassed

    AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent);

    const std::string& Name() const { return name; }
    const std::shared_ptr<AudioMixerGroup>& Parent() const { return parent; }

    float Volume() const { return volumeDb.load(std::memory_order_relaxed); }  // decibels
    void SetVolume(float decibels);            // clamped to -80..20; not finite: unchanged
    float Gain() const;                        // the volume as a factor; 0 at -80 dB
    float LowPassCutoff() const { return cutoffHz.load(std::memory_order_relaxed); }
    void SetLowPassCutoff(float hertz);        // clamped to 10..22000; not finite: unchanged

    // Linear gain of a level in decibels, 0 at -80 dB and below.
    static float DecibelsToGain(float decibels);

    // Filter memory of the mixing pass (one per output channel); not part of the group's settings.
    float lowPassMemory[2] = {0, 0};

private:
    std::string name;
    std::shared_ptr<AudioMixerGroup> parent;
    // Set on the main thread, read by the mixing (which may run on the device's thread).
    std::atomic<float> volumeDb{0};
    std::atomic<float> cutoffHz{LOW_PASS_OFF_HZ};
};

}  // namespace engine
