#pragma once
// Where the world camera is, for widgets that fade with their distance to it.

#include "engine/math/Vector3.h"

namespace WorldCameraPoint {
// The camera rig's world camera position (the origin when there is no rig or camera).
engine::Vector3 Position();
}  // namespace WorldCameraPoint
