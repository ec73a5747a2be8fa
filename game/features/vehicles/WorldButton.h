#pragma once
// The world-space buttons of the ship and the rafts: pointers reach their canvas through the
// camera rig's world camera, and a click calls the owner's operation for as long as the
// subscription lives.

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"

#include <functional>

namespace WorldButton {

// Gives a world-space canvas without a camera the rig's world camera (nothing for other canvases).
void AimAtWorldCamera(engine::Canvas* canvas);

// Subscribes `press` to the click of the button on `object`; an empty subscription without one.
engine::Subscription Bind(engine::GameObject* object, std::function<void()> press);

}  // namespace WorldButton
