#pragma once
// Passes a collider leaving its trigger volume on to its event.

#include "foundation/RedirectColliderEventBase.h"

class RedirectOnTriggerExit : public RedirectColliderEventBase {
public:
    void OnTriggerExit(engine::Collider* other) override { redirectTarget.Invoke(other); }
};
