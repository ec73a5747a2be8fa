#pragma once
// A collision as one of the two colliders sees it, handed to OnCollisionEnter/Stay/Exit. Valid
// for the duration of the callback only. Exit carries no contacts.

#include "engine/math/Vector3.h"
#include "engine/physics/ContactPoint.h"

#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
    // The other collider.
    Collider* collider = nullptr;
    // Velocity of the other body minus this one's, as they were before the step.
    Vector3 relativeVelocity = Vector3::Zero();
    // Total impulse the solver applied over the contacts in the step (toward this collider).
    Vector3 impulse = Vector3::Zero();
    std::vector<ContactPoint> contacts;

    // The other collider's rigidbody (null when it is static), object and transform.
    Rigidbody* rigidbody() const;
    GameObject* gameObject() const;
    Transform* transform() const;

    int ContactCount() const { return static_cast<int>(contacts.size()); }
    // Throws std::out_of_range for an index outside [0, ContactCount()).
    const ContactPoint& GetContact(int index) const;
};

}  // namespace engine
