/*
 * Makes a channel's key lists fit for sampling and computes its value at a given time. OnLoaded
 * brings both lists to one size, drops keys that break the rising order and then takes the length.
 * Sample relies on that order for its binary search. Code that fills channels by itself has to
 * keep the times rising too, and call RecalculateLength afterwards.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Debug.h"

#include <algorithm>
#include <cmath>

constexpr auto engine::ClipChannel::Fields() {
    using C = ClipChannel;
    return FieldList(Field("path", &C::path), Field("property", &C::property), Field("interpolation", &C::interpolation),
                     Field("times", &C::times), Field("values", &C::values));
}

// The length is not among the fields, so a clip read from a document has none until OnLoaded
// computes it.
constexpr auto engine::AnimationClip::Fields() {
    using C = AnimationClip;
    return FieldList(Field("channels", &C::channels), Field("events", &C::events));
}

namespace engine {

void AnimationClip::RecalculateLength() {
    length = 0;
    // Looks only at the last key, which is the latest one just because times rise.
    for (const ClipChannel& c : channels)
        if (!c.times.empty()) length = std::max(length, c.times.back());
}

void AnimationClip::OnLoaded() {
    for (ClipChannel& c : channels) {
        if (c.times.size() != c.values.size()) {
            Debug::LogWarningFormat("Animation clip {0}: channel '{1}' has {2} times and {3} values; the extra ones are left out.",
                                    name, c.path, c.times.size(), c.values.size());
            const std::size_t n = std::min(c.times.size(), c.values.size());
            c.times.resize(n);
            c.values.resize(n);
        }
        std::size_t kept = 0;
        for (std::size_t i = 0; i < c.times.size(); ++i) {
            const float t = c.times[i];
            // Compares with the last key kept, not the previous one read: times 0, 0.5, 0.3, 0.4,
            // 0.6 keep 0, 0.5, 0.6. The finite test comes first because a NaN would pass both
            // comparisons.
            if (!std::isfinite(t) || t < 0 || (kept > 0 && t <= c.times[kept - 1])) continue;
            c.times[kept] = t;
            c.values[kept] = c.values[i];
            ++kept;
        }
        if (kept != c.times.size()) {
            Debug::LogWarningFormat("Animation clip {0}: channel '{1}' has {2} keys whose times do not rise; they are left out.",
                                    name, c.path, c.times.size() - kept);
            c.times.resize(kept);
            c.values.resize(kept);
        }
    }
    RecalculateLength();
}

Vector4 AnimationClip::Sample(const ClipChannel& channel, float time) {
    const auto& t = channel.times;
    const auto& v = channel.values;
    const std::size_t n = std::min(t.size(), v.size());
    // A channel without keys gives a neutral value: scale one, opaque, active, white, and
    // otherwise zero with w = 1, which is the identity rotation.
    if (n == 0) {
        switch (channel.property) {
            case ClipProperty::Scale: return {1, 1, 1, 0};
            case ClipProperty::Alpha:
            case ClipProperty::Active: return {1, 0, 0, 0};
            case ClipProperty::Color: return {1, 1, 1, 1};
            default: return {0, 0, 0, 1};
        }
    }
    if (time <= t[0] || n == 1) return v[0];
    if (time >= t[n - 1]) return v[n - 1];
    // The first key after the time. The two returns above leave the time strictly between the
    // first and last key, so hi is 1 to n - 1 and lo exists. A time equal to a key takes that key
    // as lo.
    const std::size_t hi = static_cast<std::size_t>(std::upper_bound(t.begin(), t.begin() + static_cast<long>(n), time) - t.begin());
    const std::size_t lo = hi - 1;
    if (channel.interpolation == ClipInterpolation::Step || channel.property == ClipProperty::Active) return v[lo];
    const float span = t[hi] - t[lo];
    const float f = span > 0 ? (time - t[lo]) / span : 0;
    if (channel.property == ClipProperty::Rotation) {
        const Quaternion a{v[lo].x, v[lo].y, v[lo].z, v[lo].w}, b{v[hi].x, v[hi].y, v[hi].z, v[hi].w};
        const Quaternion q = Quaternion::Slerp(a, b, f);
        return {q.x, q.y, q.z, q.w};
    }
    // With keys 1 at 0 s and 1.2 at 0.12 s, time 0.06 gives f = 0.5 and the value 1.1.
    return v[lo] + (v[hi] - v[lo]) * f;
}

}  // namespace engine

QV_TYPE_FIELDS(engine::AnimationClip)
