#pragma once
// Passes a collider staying in its trigger volume (each physics step) on to its event.

#include "foundation/RedirectColliderEventBase.h"

class RedirectOnTriggerStay : public RedirectColliderEventBase {
public:
    void OnTriggerStay(engine::Collider* other) override { redirectTarget.Invoke(other); }
};
