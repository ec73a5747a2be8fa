#pragma once
// Base of the components that pass the physics engine's trigger callbacks of their object on to
// an assignable event, with the other collider.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {
class Collider;
}

class RedirectColliderEventBase : public engine::Behaviour {
public:
    class KelvoEventCollider : public engine::Event<engine::Collider*> {};

    KelvoEventCollider& Event() { return redirectTarget; }

protected:
    RedirectColliderEventBase() = default;

    KelvoEventCollider redirectTarget;
};
