#pragma once
// Passes a collider entering its trigger volume on to its event.

#include "foundation/RedirectColliderEventBase.h"

class RedirectOnTriggerEnter : public RedirectColliderEventBase {
public:
    void OnTriggerEnter(engine::Collider* other) override { redirectTarget.Invoke(other); }
};
