#include "presentation/ui/Joystick.h"

void Joystick::Activate(engine::Vector3 viewportPosition) {
    active = true;
    origin = knob = viewportPosition;
}

void Joystick::UpdatePosition(engine::Vector3 viewportPosition) { knob = viewportPosition; }
