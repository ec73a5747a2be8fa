#pragma once
// The settings of one sound emitter (an audio source) as the mixing pass reads them: level,
// playback rate, routing, and how it sounds from where the listener is.

#include "engine/audio/AudioMixerGroup.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"

#include <memory>

namespace engine {

// How loudness falls off with the distance between emitter and listener (saved as integers).
enum class AudioRolloffMode {
    Logarithmic = 0,  // minDistance / distance, held from maxDistance on
    Linear = 1,       // full up to minDistance, falling in a straight line to silence at maxDistance
    Custom = 2,       // customRolloffCurve over distance / maxDistance (0 to 1), giving 0 to 1
};

struct AudioEmitterState {
    float volume = 1;       // 0 to 1
    float pitch = 1;        // playback rate, -3 to 3; the sign is ignored (nothing plays backwards)
    bool loop = false;      // the main clip starts again at its end
    std::shared_ptr<AudioMixerGroup> output;  // none: straight to the output, past every mixer
    float spatialBlend = 0; // 0 flat (no distance, no direction), 1 fully positional
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float minDistance = 1;
    float maxDistance = 500;
    AnimationCurve customRolloffCurve;
    float spread = 0;       // degrees: 0 pans fully by direction, 180 or more not at all
    float dopplerLevel = 1; // kept for the sources' settings; pitch does not follow motion
    Vector3 position{0, 0, 0};

    // The distance factor (0 to 1) at `distance` for this emitter's roll-off.
    float Rolloff(float distance) const;
};

}  // namespace engine
