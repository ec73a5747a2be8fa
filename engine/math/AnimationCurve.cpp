/*
 * Holds keyframes in one vector ordered by time and interpolates between the two that surround a
 * given time. Both constructors go through SetKeys, which sorts, while AddKey and MoveKey insert
 * at a position found by binary search. That order is what Evaluate's own search relies on, so
 * code that changes keys_ has to keep it.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace engine {
namespace {

bool EarlierKey(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    std::stable_sort(keys.begin(), keys.end(), EarlierKey);
    keys_ = std::move(keys);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (!(time > keys_.front().time)) return keys_.front().value;
    // With the check above, this leaves only times strictly between the first and last key, so the
    // search below finds a key with a predecessor and width is above 0. A NaN time has already
    // returned the first value.
    if (!(time < keys_.back().time)) return keys_.back().value;
    // First key later than `time`: the segment is [right - 1, right].
    const auto right = std::upper_bound(keys_.begin(), keys_.end(), time,
                                        [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k0 = *(right - 1);
    const Keyframe& k1 = *right;
    const float width = k1.time - k0.time;
    // This must precede the polynomial: at s = 0 an infinite tangent would be multiplied by a zero
    // weight and give NaN.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    const float s = (time - k0.time) / width;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // With keys (0, 0) and (2, 10) and zero tangents, time 0.5 gives s = 0.25, h01 = 0.15625 and
    // the result 1.5625.
    return h00 * k0.value + h10 * k0.outTangent * width + h01 * k1.value + h11 * k1.inTangent * width;
}

int AnimationCurve::AddKey(Keyframe key) {
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key, EarlierKey);
    if (at != keys_.end() && at->time == key.time) return -1;
    const auto inserted = keys_.insert(at, key);  // may reallocate: take begin() afterwards
    return static_cast<int>(inserted - keys_.begin());
}

int AnimationCurve::MoveKey(int index, Keyframe key) {
    CheckIndex(index);
    const float oldTime = keys_[static_cast<std::size_t>(index)].time;
    // Erasing first keeps the key's own time from counting as taken. With keys at 0, 1 and 2,
    // moving key 0 to 1.5 returns index 1; moving it to 2 puts it back at time 0 with its new
    // value and tangents.
    keys_.erase(keys_.begin() + index);
    const bool taken = std::any_of(keys_.begin(), keys_.end(), [&](const Keyframe& k) { return k.time == key.time; });
    if (taken) key.time = oldTime;
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key, EarlierKey);
    const auto inserted = keys_.insert(at, key);  // may reallocate: take begin() afterwards
    return static_cast<int>(inserted - keys_.begin());
}

void AnimationCurve::RemoveKey(int index) {
    CheckIndex(index);
    keys_.erase(keys_.begin() + index);
}

const Keyframe& AnimationCurve::operator[](int index) const {
    CheckIndex(index);
    return keys_[static_cast<std::size_t>(index)];
}

void AnimationCurve::CheckIndex(int index) const {
    if (index < 0 || index >= Length()) throw std::out_of_range("Index out of bounds.");
}

}  // namespace engine
