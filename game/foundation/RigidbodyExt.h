#pragma once
// Drag applied per world axis of a body's velocity.

#include "engine/math/Vector3.h"

namespace engine {
class Rigidbody;
}

namespace RigidbodyExt {

// Velocity component k becomes velocity k * max(1 - fixedDeltaTime * max(drag k, 0), 0). A null
// body throws std::invalid_argument("rigidbody").
void ApplyDragPerAxis(engine::Rigidbody* rigidbody, engine::Vector3 drag);

}  // namespace RigidbodyExt
