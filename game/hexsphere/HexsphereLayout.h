#pragma once
// The planet's geometry before any scene object exists: the subdivided icosahedron pushed onto a
// sphere, and for every vertex (one tile each) the triangles that meet there, in order of first
// appearance in the triangle list, with the neighbouring vertices. A hex-sphere planet builds
// its tiles from this.

#include "hexsphere/Geometry.h"
#include "hexsphere/MeshTriangle.h"

#include "engine/math/Vector3.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

class HexsphereLayout {
public:
    static constexpr int MIN_DETAIL_LEVEL = 0;
    static constexpr int MAX_DETAIL_LEVEL = 5;

    // One tile: its vertex and the triangles touching it, in triangle-list order.
    struct Entry {
        engine::Vector3 vertex;
        std::vector<MeshTriangle> triangles;
    };

    // Clears `vectors` and `indices`, builds the icosahedron subdivided `detailLevel` times (kept
    // within 0..5) and puts every vertex at distance `radius` from the origin. Returns the level
    // used.
    static int BuildSphere(std::vector<engine::Vector3>& vectors, std::vector<int>& indices, int detailLevel,
                           float radius);

    // Maps every vertex position of the triangle list to the triangles touching it.
    HexsphereLayout(const std::vector<engine::Vector3>& vectors, const std::vector<int>& indices);

    const std::vector<Entry>& Entries() const { return entries; }
    // The entry at exactly this position, or -1.
    int IndexOf(engine::Vector3 vertex) const;
    // For each entry, the entries at the vertices of its triangles (triangle order, each
    // triangle's vertices in order), without repeats and without the entry itself.
    std::vector<std::vector<int>> NeighbourIndices() const;

    // The corners of a tile: the incentres of its triangles, in the same order.
    static std::vector<engine::Vector3> Corners(const std::vector<MeshTriangle>& triangles);
    // The average of the points (zero for none).
    static engine::Vector3 Average(const std::vector<engine::Vector3>& points);

private:
    std::vector<Entry> entries;
    // The entry of each corner of the triangle list (parallel to the index list).
    std::vector<int> cornerEntries;
    std::unordered_map<engine::Vector3, int, Geometry::ExactPositionHash, Geometry::ExactPositionEqual> entryOf;
};
