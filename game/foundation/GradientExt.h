#pragma once
// Gradient helpers: copying, and fading a gradient's alpha keys from a reference gradient.

#include "engine/math/Gradient.h"

namespace GradientExt {

// A new gradient with the same mode, alpha keys and colour keys.
engine::Gradient Clone(const engine::Gradient& gradient);

// Sets alpha key i of `gradientToLerp` to (factor * alpha of the original's key i, the original's
// time of key i), factor = from + (to - from) * clamp01(t), and returns `gradientToLerp`. When
// the two differ in their number of alpha keys it logs "Original gradient has different count of
// alpha keys" and changes nothing.
engine::Gradient& LerpAlpha(engine::Gradient& gradientToLerp, const engine::Gradient& originalGradient, float from,
                            float to, float t);

}  // namespace GradientExt
