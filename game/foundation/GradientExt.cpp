/*
 * Copies gradients and fades their alpha. The fade scales the original's alphas, not the current
 * ones, so calling it every frame with a new t does not compound as long as the original is a
 * separate gradient.
 */
#include "foundation/GradientExt.h"

#include "engine/core/Debug.h"
#include "engine/math/Mathf.h"

#include <vector>

namespace GradientExt {

engine::Gradient Clone(const engine::Gradient& gradient) {
    engine::Gradient copy;
    copy.mode = gradient.mode;
    copy.SetKeys(gradient.ColorKeys(), gradient.AlphaKeys());
    return copy;
}

engine::Gradient& LerpAlpha(engine::Gradient& gradientToLerp, const engine::Gradient& originalGradient, float from,
                            float to, float t) {
    const std::vector<engine::GradientAlphaKey>& original = originalGradient.AlphaKeys();
    if (gradientToLerp.AlphaKeys().size() != original.size()) {
        engine::Debug::LogError("Original gradient has different count of alpha keys");
        return gradientToLerp;
    }
    // From 1 to 0 at t = 0.25 the factor is 0.75, so an original alpha of 0.8 becomes 0.6.
    const float factor = from + (to - from) * engine::Mathf::Clamp01(t);
    std::vector<engine::GradientAlphaKey> keys;
    keys.reserve(original.size());
    for (const engine::GradientAlphaKey& key : original) keys.push_back({factor * key.alpha, key.time});
    gradientToLerp.SetAlphaKeys(std::move(keys));
    return gradientToLerp;
}

}  // namespace GradientExt
