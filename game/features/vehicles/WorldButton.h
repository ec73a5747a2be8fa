#pragma once
// The world-space buttons of the ship and the rafts: a click calls the owner's operation for as
// long as the subscription lives. (Pointers reach world canvases through the default world
// camera the boot services give every canvas.)

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

#include <functional>

namespace WorldButton {

// Subscribes `press` to the click of the button on `object`; an empty subscription without one.
engine::Subscription Bind(engine::GameObject* object, std::function<void()> press);

}  // namespace WorldButton
