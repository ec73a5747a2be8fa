#pragma once
// Connects the UI's physics raycaster to the physics world, so that pointers reach 3-D colliders
// (the hex-sphere demo picks its tiles this way).

namespace engine {

// Installs Physics::Raycast (nearest hit, triggers as the global setting says) as the cast of
// every PhysicsRaycaster. Safe to call more than once.
void InstallPhysicsPointerCast();

}  // namespace engine
