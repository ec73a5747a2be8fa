/*
 * Turns a distance into a loudness factor from 0 to 1 by the emitter's roll-off mode. The settings
 * are first tidied so that 0 <= lo <= hi holds for every mode.
 */
#include "engine/audio/AudioEmitterState.h"

#include <algorithm>
#include <cmath>

namespace engine {

float AudioEmitterState::Rolloff(float distance) const {
    const float d = std::isfinite(distance) ? std::max(distance, 0.0f) : 0.0f;
    const float lo = std::isfinite(minDistance) ? std::max(minDistance, 0.0f) : 0.0f;
    const float hi = std::isfinite(maxDistance) ? std::max(maxDistance, lo) : lo;
    switch (rolloffMode) {
        case AudioRolloffMode::Logarithmic:
            if (d <= lo) return 1.0f;
            if (lo <= 0) return 0.0f;
            // With lo 1 and hi 500, distance 4 gives 0.25, and anything past 500 stays at 0.002.
            return lo / std::min(d, hi);
        case AudioRolloffMode::Linear:
            if (d <= lo) return 1.0f;
            if (d >= hi) return 0.0f;
            // Here lo < d < hi, so the divisor is above zero.
            return (hi - d) / (hi - lo);
        case AudioRolloffMode::Custom: {
            const float x = hi > 0 ? std::min(d / hi, 1.0f) : 1.0f;
            const float v = customRolloffCurve.Evaluate(x);
            return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
        }
    }
    return 1.0f;
}

}  // namespace engine
