#pragma once
// One fin of the shark's ring: a pooled visual that swims toward its point on the water.

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "foundation/AnimatorEventHandler.h"

class SharkFin : public engine::Behaviour {
public:
    float offsetY = 0.5f;       // height above the water surface
    float movementSpeed = 2;    // units per second
    float rotationSpeed = 2;    // turn factor per second
    engine::Ref<engine::Animator> animator;
    engine::Ref<AnimatorEventHandler> animatorEventHandler;

    void Toggle(bool enable, bool animate, bool force);

    float OffsetY() const { return offsetY; }
    float MovementSpeed() const { return movementSpeed; }
    float RotationSpeed() const { return rotationSpeed; }
    engine::Animator* Animator() const { return animator.Get(); }
    AnimatorEventHandler* EventHandler() const { return animatorEventHandler.Get(); }
    bool Enabled() const { return enabled; }

    static constexpr auto Fields();  // listed in SharkFin.cpp
    using FieldsInSource = void;

private:
    bool enabled = false;
};
