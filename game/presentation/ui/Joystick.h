#pragma once
// The on-screen joystick as far as the touch controls drive it: it appears where a finger goes
// down and its knob follows the finger (viewport positions). Its look and its automatic hide
// come with the gameplay HUD.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class Joystick : public engine::Behaviour {
public:
    void Activate(engine::Vector3 viewportPosition);
    void UpdatePosition(engine::Vector3 viewportPosition);

    bool Active() const { return active; }
    engine::Vector3 Origin() const { return origin; }
    engine::Vector3 Knob() const { return knob; }

private:
    bool active = false;
    engine::Vector3 origin;
    engine::Vector3 knob;
};
