/*
 * Computes the planet's vertices and sorts its triangles into tile entries by corner position.
 * BuildSphere fills the two lists, and the constructor then reads them once, copying what it
 * needs, so a layout does not follow later changes to them. NeighbourIndices works from the
 * corner-to-entry table recorded during that pass.
 */
#include "hexsphere/HexsphereLayout.h"

#include "hexsphere/Geometry.h"

#include "engine/math/Mathf.h"

#include <algorithm>

using engine::Vector3;

int HexsphereLayout::BuildSphere(std::vector<Vector3>& vectors, std::vector<int>& indices, int detailLevel,
                                 float radius) {
    vectors.clear();
    indices.clear();
    const int level = engine::Mathf::Clamp(detailLevel, MIN_DETAIL_LEVEL, MAX_DETAIL_LEVEL);
    Geometry::Icosahedron(vectors, indices);
    for (int i = 0; i < level; ++i) Geometry::Subdivide(vectors, indices, true);
    // Pushed out once, after the last split, so each split halves flat edges. Level 2 gives 162
    // vertices, all at the given radius.
    for (Vector3& v : vectors) v = v.Normalized() * radius;
    return level;
}

HexsphereLayout::HexsphereLayout(const std::vector<Vector3>& vectors, const std::vector<int>& indices) {
    // Each vertex index is keyed by its position once; vertices at the same position share a tile.
    std::vector<int> entryOfVertex(vectors.size(), -1);
    entryOf.reserve(vectors.size());
    entries.reserve(vectors.size());
    // An incomplete last triangle is ignored: 62 indices count as 60.
    const std::size_t used = indices.size() - indices.size() % 3;
    cornerEntries.resize(used);
    for (std::size_t i = 0; i < used; i += 3) {
        const int e0 = static_cast<int>(i);
        // The at calls throw on an index outside the vertex list, which lets the unchecked lookups
        // below use the same indices.
        const MeshTriangle triangle(vectors.at(static_cast<std::size_t>(indices[i])),
                                    vectors.at(static_cast<std::size_t>(indices[i + 1])),
                                    vectors.at(static_cast<std::size_t>(indices[i + 2])), e0, e0 + 1, e0 + 2);
        for (std::size_t k = 0; k < 3; ++k) {
            int& entry = entryOfVertex[static_cast<std::size_t>(indices[i + k])];
            // The position is hashed only when a vertex index first turns up; later triangles
            // reuse the stored entry number.
            if (entry < 0) {
                const Vector3 corner = triangle.Vertices[k];
                auto [it, added] = entryOf.try_emplace(corner, static_cast<int>(entries.size()));
                if (added) entries.push_back(Entry{corner, {}});
                entry = it->second;
            }
            cornerEntries[i + k] = entry;
            std::vector<MeshTriangle>& list = entries[static_cast<std::size_t>(entry)].triangles;
            if (list.empty()) list.reserve(6);
            list.push_back(triangle);
        }
    }
}

int HexsphereLayout::IndexOf(Vector3 vertex) const {
    auto found = entryOf.find(vertex);
    return found == entryOf.end() ? -1 : found->second;
}

std::vector<std::vector<int>> HexsphereLayout::NeighbourIndices() const {
    std::vector<std::vector<int>> result(entries.size());
    for (std::size_t self = 0; self < entries.size(); ++self) {
        std::vector<int>& neighbours = result[self];
        neighbours.reserve(entries[self].triangles.size());
        for (const MeshTriangle& triangle : entries[self].triangles) {
            for (int at : triangle.Indices) {
                const int other = cornerEntries[static_cast<std::size_t>(at)];
                // In a hexagon's entry the six triangles hold 18 corners: six are the tile itself
                // and the other 12 name each neighbour twice, so six remain.
                if (other == static_cast<int>(self)) continue;
                if (std::find(neighbours.begin(), neighbours.end(), other) == neighbours.end())
                    neighbours.push_back(other);
            }
        }
    }
    return result;
}

std::vector<Vector3> HexsphereLayout::Corners(const std::vector<MeshTriangle>& triangles) {
    std::vector<Vector3> corners;
    corners.reserve(triangles.size());
    // This keeps triangle-list order, which need not run around the tile, so a caller that needs a
    // ring has to sort the result.
    for (const MeshTriangle& triangle : triangles) corners.push_back(triangle.GetIncenter());
    return corners;
}

Vector3 HexsphereLayout::Average(const std::vector<Vector3>& points) {
    if (points.empty()) return Vector3::Zero();
    Vector3 sum = Vector3::Zero();
    for (Vector3 p : points) sum += p;
    return sum / static_cast<float>(points.size());
}
