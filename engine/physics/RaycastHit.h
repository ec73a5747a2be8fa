#pragma once
// What a ray or sphere cast hit. The collider is a weak handle, so a hit kept across steps reads
// null once its collider is destroyed. A sweep that started inside a collider reports it with
// distance 0, point (0, 0, 0) and the normal opposite to the sweep.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Ref<Collider> collider;
    Vector3 point = Vector3::Zero();
    Vector3 normal = Vector3::Zero();
    float distance = 0.0f;
    // Index of the mesh triangle that was hit; -1 for other shapes and initial overlaps.
    int triangleIndex = -1;

    // The rigidbody the collider belongs to, and the collider's transform; null without a collider.
    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

}  // namespace engine
