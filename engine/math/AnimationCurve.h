#pragma once
// Keyframe curve: keys sorted by time, cubic Hermite segments between neighbouring keys.

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace engine {

// One key: its time and value, and the slopes (value per unit of time) arriving and leaving.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time (keys of equal time keep their order).
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Between keys k0 and k1 with width w = k1.time - k0.time and s = (t - k0.time) / w:
    // the Hermite cubic through k0.value and k1.value with end slopes k0.outTangent * w and
    // k1.inTangent * w (tangents are per unit of time, so they are scaled by the segment width).
    // An infinite tangent at either end makes the segment stepped (k0.value up to k1).
    // Before the first key and after the last the curve holds that key's value; no keys give 0.
    float Evaluate(float time) const;

    // Inserts the key in time order and returns its index; -1 (and no change) when a key with
    // that time exists already.
    int AddKey(Keyframe key);
    // A key with zero tangents.
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
    // Replaces key `index` with `key` and returns its new index. When another key already has
    // key.time, the moved key keeps the old key's time instead. Throws std::out_of_range for a
    // bad index.
    int MoveKey(int index, Keyframe key);
    // Throws std::out_of_range for a bad index.
    void RemoveKey(int index);

    const std::vector<Keyframe>& Keys() const { return keys_; }
    // Replaces every key; they are sorted by time.
    void SetKeys(std::vector<Keyframe> keys);
    int Length() const { return static_cast<int>(keys_.size()); }
    // Throws std::out_of_range for a bad index.
    const Keyframe& operator[](int index) const;

private:
    void CheckIndex(int index) const;

    std::vector<Keyframe> keys_;
};

}  // namespace engine
