#pragma once
// Keyframed movement of the transforms under a model: per channel, the node it moves (its path of
// names below the model's root, "" for the root itself), the property (local position, rotation
// or scale), key times in seconds and values. Between keys values are interpolated linearly
// (rotations by spherical interpolation) or held (step); before the first key and after the last
// the end value holds. Clips are assets, made by the model loader and held by weak handles.

#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <string>
#include <vector>

namespace engine {

class Transform;

enum class ClipProperty { Position = 0, Rotation = 1, Scale = 2 };
enum class ClipInterpolation { Linear = 0, Step = 1 };

struct ClipChannel {
    std::string path;
    ClipProperty property = ClipProperty::Position;
    ClipInterpolation interpolation = ClipInterpolation::Linear;
    std::vector<float> times;     // rising
    std::vector<Vector4> values;  // xyz, or a rotation's x, y, z, w
};

class AnimationClip : public Object {
public:
    explicit AnimationClip(std::string clipName = {}) : Object(std::move(clipName)) {}

    std::vector<ClipChannel> channels;

    // The time of the last key of any channel (0 without keys).
    float Length() const { return length; }
    // Recomputes the length after the channels changed.
    void RecalculateLength();

    // The channel's value at `time` (seconds, clamped to the keys).
    static Vector4 Sample(const ClipChannel& channel, float time);

private:
    float length = 0;
};

}  // namespace engine
