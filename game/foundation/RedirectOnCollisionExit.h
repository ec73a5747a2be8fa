#pragma once
// Passes a collision ending on to its event.

#include "foundation/RedirectCollisionEventBase.h"

class RedirectOnCollisionExit : public RedirectCollisionEventBase {
public:
    void OnCollisionExit(const engine::Collision& collision) override { redirectTarget.Invoke(collision); }
};
