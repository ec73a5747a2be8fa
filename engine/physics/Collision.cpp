/*
 * The accessors read the other collider's owner at the moment of the call, so they give null when
 * `collider` is null.
 */
#include "engine/physics/Collision.h"

#include "engine/physics/Collider.h"

#include <stdexcept>

namespace engine {

Rigidbody* Collision::rigidbody() const { return collider ? collider->AttachedRigidbody() : nullptr; }

GameObject* Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }

Transform* Collision::transform() const { return collider ? collider->transform() : nullptr; }

const ContactPoint& Collision::GetContact(int index) const {
    // Checked before the cast, since a negative index would turn into a huge unsigned one.
    if (index < 0 || index >= ContactCount()) throw std::out_of_range("index");
    return contacts[static_cast<std::size_t>(index)];
}

}  // namespace engine
