#pragma once
// Places something relative to its owner: an offset, an Euler rotation in degrees and a scale.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

struct Orientation {
    engine::Vector3 offset = engine::Vector3::Zero();
    engine::Vector3 rotation = engine::Vector3::Zero();  // Euler angles in degrees
    engine::Vector3 scale = engine::Vector3::One();

    Orientation() = default;
    // The rotation is kept as its Euler angles, each in [0, 360).
    Orientation(engine::Vector3 offset, engine::Quaternion rotation, engine::Vector3 scale)
        : offset(offset), rotation(rotation.EulerAngles()), scale(scale) {}
    Orientation(engine::Vector3 offset, engine::Vector3 rotation, engine::Vector3 scale)
        : offset(offset), rotation(rotation), scale(scale) {}
    // The transform's world position, the Euler angles of its world rotation, its local scale.
    explicit Orientation(const engine::Transform& transform);

    engine::Vector3 Offset() const { return offset; }
    engine::Vector3 Angles() const { return rotation; }
    engine::Quaternion Rotation() const { return engine::Quaternion::Euler(rotation); }
    engine::Vector3 Scale() const { return scale; }
    float Size() const { return scale.x; }
};
