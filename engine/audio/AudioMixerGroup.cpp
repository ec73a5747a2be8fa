/*
 * Keeps a group's level and cut-off within range, ignoring non-finite input, and converts decibels
 * to the linear factor that mixing multiplies by.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioMixerGroup::AudioMixerGroup(std::string n, std::shared_ptr<AudioMixerGroup> p)
    : name(std::move(n)), parent(std::move(p)) {}

void AudioMixerGroup::SetVolume(float decibels) {
    if (std::isfinite(decibels)) volumeDb = std::clamp(decibels, MIN_VOLUME_DB, MAX_VOLUME_DB);
}

float AudioMixerGroup::Gain() const { return DecibelsToGain(Volume()); }

void AudioMixerGroup::SetLowPassCutoff(float hertz) {
    if (std::isfinite(hertz)) cutoffHz = std::clamp(hertz, MIN_CUTOFF_HZ, LOW_PASS_OFF_HZ);
}

float AudioMixerGroup::DecibelsToGain(float decibels) {
    // Written as a negated test so that NaN gives 0 too. Above the floor, 20 dB gives 10 and -20
    // dB gives 0.1.
    if (!(decibels > MIN_VOLUME_DB)) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

}  // namespace engine
