#pragma once
// Passes a collision starting on to its event.

#include "foundation/RedirectCollisionEventBase.h"

class RedirectOnCollisionEnter : public RedirectCollisionEventBase {
public:
    void OnCollisionEnter(const engine::Collision& collision) override { redirectTarget.Invoke(collision); }
};
