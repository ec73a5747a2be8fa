#pragma once
// Triangle data for mesh colliders: vertex positions and, three per triangle, indices into them.
// Seen from the front a triangle runs clockwise, so its face normal is Cross(b - a, c - a).
// Stands in for the rendering mesh until there is one; a mesh collider shares it read-only, so
// changed data takes effect when the mesh is assigned again.

#include "engine/math/Vector3.h"

#include <vector>

namespace engine {

struct TriangleMesh {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;

    int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
};

}  // namespace engine
