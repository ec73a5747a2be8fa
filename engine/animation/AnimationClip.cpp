#include "engine/animation/AnimationClip.h"

#include <algorithm>

namespace engine {

void AnimationClip::RecalculateLength() {
    length = 0;
    for (const ClipChannel& c : channels)
        if (!c.times.empty()) length = std::max(length, c.times.back());
}

Vector4 AnimationClip::Sample(const ClipChannel& channel, float time) {
    const auto& t = channel.times;
    const auto& v = channel.values;
    const std::size_t n = std::min(t.size(), v.size());
    if (n == 0) return channel.property == ClipProperty::Scale ? Vector4{1, 1, 1, 0} : Vector4{0, 0, 0, 1};
    if (time <= t[0] || n == 1) return v[0];
    if (time >= t[n - 1]) return v[n - 1];
    const std::size_t hi = static_cast<std::size_t>(std::upper_bound(t.begin(), t.begin() + static_cast<long>(n), time) - t.begin());
    const std::size_t lo = hi - 1;
    if (channel.interpolation == ClipInterpolation::Step) return v[lo];
    const float span = t[hi] - t[lo];
    const float f = span > 0 ? (time - t[lo]) / span : 0;
    if (channel.property == ClipProperty::Rotation) {
        const Quaternion a{v[lo].x, v[lo].y, v[lo].z, v[lo].w}, b{v[hi].x, v[hi].y, v[hi].z, v[hi].w};
        const Quaternion q = Quaternion::Slerp(a, b, f);
        return {q.x, q.y, q.z, q.w};
    }
    return v[lo] + (v[hi] - v[lo]) * f;
}

}  // namespace engine
