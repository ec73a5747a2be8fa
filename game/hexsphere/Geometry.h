#pragma once
// The regular icosahedron and its subdivision, the base mesh of a hex-sphere planet.

#include "engine/math/Vector3.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace Geometry {

// Hashing and equality of positions compared component by component (0 and -0 alike).
struct ExactPositionHash {
    std::size_t operator()(engine::Vector3 v) const;
};
struct ExactPositionEqual {
    bool operator()(engine::Vector3 a, engine::Vector3 b) const { return a.x == b.x && a.y == b.y && a.z == b.z; }
};

// Appends the twenty faces (60 indices, offset by the number of vertices already present) and
// then the twelve vertices of a unit icosahedron.
void Icosahedron(std::vector<engine::Vector3>& vertices, std::vector<int>& indices);

// Splits every triangle (a, b, c) into (a, ab, ca), (b, bc, ab), (c, ca, bc), (ca, ab, bc), where
// ab is the midpoint of edge (a, b). Edges shared by two triangles share their midpoint. Without
// `removeSourceTriangles` the source triangles stay in the list ahead of the new ones.
void Subdivide(std::vector<engine::Vector3>& vectors, std::vector<int>& indices, bool removeSourceTriangles);

// The index of the midpoint vertex of edge (a, b), keyed "min_max" in `midpointIndices`. A new
// midpoint reuses the first vertex exactly equal to it, else it is appended.
int GetMidpointIndex(std::unordered_map<std::string, int>& midpointIndices, std::vector<engine::Vector3>& vertices,
                     int a, int b);

}  // namespace Geometry
