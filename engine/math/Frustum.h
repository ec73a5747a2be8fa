#pragma once
// View-frustum planes and the box-in-frustum test used for visibility checks.

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Plane.h"

#include <array>
#include <span>

namespace engine::Frustum {

// The six planes of a world-to-clip matrix (projection * view), normals pointing inwards, in the
// order left, right, bottom, top, near, far.
std::array<Plane, 6> CalculatePlanes(const Matrix4x4& worldToClip);

// True when the box lies inside or touches the inner side of every plane (a box just outside one
// plane is out, whatever the others say). No planes: true.
bool TestPlanesAABB(std::span<const Plane> planes, const Bounds& bounds);

}  // namespace engine::Frustum
