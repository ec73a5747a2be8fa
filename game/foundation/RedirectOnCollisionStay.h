#pragma once
// Passes a collision going on (each physics step) on to its event.

#include "foundation/RedirectCollisionEventBase.h"

class RedirectOnCollisionStay : public RedirectCollisionEventBase {
public:
    void OnCollisionStay(const engine::Collision& collision) override { redirectTarget.Invoke(collision); }
};
