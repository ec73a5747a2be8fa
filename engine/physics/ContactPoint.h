#pragma once
// One point of a contact between two colliders, seen from one of them: the normal points from
// the other collider toward this one; separation is negative while they penetrate.

#include "engine/math/Vector3.h"

namespace engine {

class Collider;

struct ContactPoint {
    Vector3 point = Vector3::Zero();
    Vector3 normal = Vector3::Zero();
    float separation = 0.0f;
    // Valid for the callback that received the contact.
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

}  // namespace engine
