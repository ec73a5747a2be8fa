/*
 * Damps each velocity component by its own factor for one fixed physics step, so it is meant to
 * run once per step.
 */
#include "foundation/RigidbodyExt.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"

#include <stdexcept>

namespace RigidbodyExt {

void ApplyDragPerAxis(engine::Rigidbody* rigidbody, engine::Vector3 drag) {
    if (!rigidbody) throw std::invalid_argument("rigidbody");
    const float dt = engine::Time::FixedDeltaTime();
    // With a step of 0.02, drag 5 keeps 0.9 of the speed; drag 60 would give -0.2, which the outer
    // Max holds at 0 so the motion never reverses.
    auto keep = [dt](float d) { return engine::Mathf::Max(1 - dt * engine::Mathf::Max(d, 0.0f), 0.0f); };
    engine::Vector3 velocity = rigidbody->Velocity();
    velocity.x *= keep(drag.x);
    velocity.y *= keep(drag.y);
    velocity.z *= keep(drag.z);
    rigidbody->SetVelocity(velocity);
}

}  // namespace RigidbodyExt
