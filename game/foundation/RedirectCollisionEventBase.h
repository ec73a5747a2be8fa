#pragma once
// Base of the components that pass the physics engine's collision callbacks of their object on
// to an assignable event, with the collision.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {
struct Collision;
}

class RedirectCollisionEventBase : public engine::Behaviour {
public:
    class KelvoEventCollision : public engine::Event<const engine::Collision&> {};

    KelvoEventCollision& Event() { return redirectTarget; }

protected:
    RedirectCollisionEventBase() = default;

    KelvoEventCollision redirectTarget;
};
