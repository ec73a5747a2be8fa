/*
 * Builds easing curves from two or three keys, each written as time, value, in-tangent and
 * out-tangent, so the tangents decide the shape between the keys. The shared constants at the end
 * come from the same factories at height 1, while SetCurveLinear straightens a curve that already
 * exists.
 */
#include "foundation/Curves.h"

#include <vector>

namespace Curves {

using engine::AnimationCurve;
using engine::Keyframe;

AnimationCurve CreateStraightCurve(float height) { return {Keyframe{0, height, 0, 0}, Keyframe{1, height, 0, 0}}; }
AnimationCurve CreateLinearCurve(float height) { return {Keyframe{0, 0, 1, 1}, Keyframe{1, height, 1, 1}}; }
AnimationCurve CreateSmoothCurve(float height) { return {Keyframe{0, 0, 0, 0}, Keyframe{1, height, 0, 0}}; }
AnimationCurve CreateSmoothInverseCurve(float height) { return {Keyframe{0, height, 0, 0}, Keyframe{1, 0, 0, 0}}; }
AnimationCurve CreateEaseInCurve(float height) { return {Keyframe{0, 0, 0, 0}, Keyframe{1, height, 1, 1}}; }
AnimationCurve CreateEaseOutCurve(float height) { return {Keyframe{0, 0, 1, 1}, Keyframe{1, height, 0, 0}}; }
AnimationCurve CreateWaveCurve(float height) {
    return {Keyframe{0, 0, 0, 0}, Keyframe{0.5f, height, 0, 0}, Keyframe{1, 0, 0, 0}};
}

// Works on a copy of the keys and stores it back whole. After CreateLinearCurve(3) the inner
// tangents go from 1 to 3, the slope from (0, 0) to (1, 3). Neighbouring keys need different
// times, because slope divides by the gap.
void SetCurveLinear(AnimationCurve& curve) {
    std::vector<Keyframe> keys = curve.Keys();
    if (keys.empty()) return;
    const auto slope = [&](std::size_t from, std::size_t to) {
        return (keys[to].value - keys[from].value) / (keys[to].time - keys[from].time);
    };
    // The empty check above keeps this unsigned subtraction from wrapping around.
    const std::size_t last = keys.size() - 1;
    for (std::size_t i = 0; i <= last; ++i) {
        keys[i].inTangent = i == 0 ? 0.0f : slope(i - 1, i);
        keys[i].outTangent = i == last ? 0.0f : slope(i, i + 1);
    }
    curve.SetKeys(std::move(keys));
}

const AnimationCurve straight = CreateStraightCurve(1);
const AnimationCurve linear = CreateLinearCurve(1);
const AnimationCurve smooth = CreateSmoothCurve(1);
const AnimationCurve easeIn = CreateEaseInCurve(1);
const AnimationCurve easeOut = CreateEaseOutCurve(1);
const AnimationCurve wave = CreateWaveCurve(1);

}  // namespace Curves
