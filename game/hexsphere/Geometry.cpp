/*
 * Builds a 12-vertex icosahedron and refines it by cutting triangles into four at their edge
 * midpoints. Subdivide reads the caller's lists, grows the vertices through a table that lives for
 * one call, and swaps in the new index list at the end. Midpoints stay on the flat faces, so
 * pushing them out to a sphere is left to the caller. GetMidpointIndex shares midpoints through a
 * map the caller keeps.
 */
#include "hexsphere/Geometry.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstddef>

#include <fmt/format.h>

using engine::Vector3;

namespace {

// A squared plus B squared is 0.7236 + 0.2764 = 1, so a vertex made of 0, A and B in some order
// and sign has length 1.
constexpr float A = 0.8506508f;
constexpr float B = 0.5257311f;

constexpr std::array<Vector3, 12> ICOSAHEDRON_VERTICES{{
    {0, A, B}, {0, A, -B}, {A, B, 0}, {-A, B, 0}, {-B, 0, A}, {B, 0, A},
    {-B, 0, -A}, {B, 0, -A}, {A, -B, 0}, {-A, -B, 0}, {0, -A, B}, {0, -A, -B},
}};

constexpr std::array<int, 60> ICOSAHEDRON_FACES{
    4, 0, 5,   4, 3, 0,   3, 1, 0,   0, 1, 2,   0, 2, 5,   2, 8, 5,   2, 7, 8,
    1, 7, 2,   1, 6, 7,   6, 11, 7,  11, 8, 7,  11, 10, 8, 11, 9, 10, 9, 4, 10,
    4, 5, 10,  10, 5, 8,  3, 4, 9,   3, 9, 6,   3, 6, 1,   11, 6, 9,
};

// The midpoints of one subdivision: edges keyed by their ordered vertex pair, and every vertex
// position (its first index) so that a new midpoint finds an equal vertex without a search.
class MidpointTable {
public:
    explicit MidpointTable(std::vector<Vector3>& vertices, std::size_t edges) : vertices(vertices) {
        midpoints.reserve(edges);
        positions.reserve(vertices.size() + edges);
        for (std::size_t i = 0; i < vertices.size(); ++i) positions.try_emplace(vertices[i], static_cast<int>(i));
    }

    int Get(int a, int b) {
        const auto [low, high] = std::minmax(a, b);
        // Ordering the pair first gives both directions of an edge one key: (7, 3) and (3, 7) both
        // become 3 in the high half and 7 in the low half.
        const std::uint64_t key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(low)) << 32 |
                                  static_cast<std::uint32_t>(high);
        if (auto found = midpoints.find(key); found != midpoints.end()) return found->second;
        const Vector3 midpoint =
            (vertices.at(static_cast<std::size_t>(a)) + vertices.at(static_cast<std::size_t>(b))) * 0.5f;
        // The size is read before the push, so it is the index the new vertex will get; with 12
        // vertices present the first new midpoint becomes 12.
        auto [position, isNew] = positions.try_emplace(midpoint, static_cast<int>(vertices.size()));
        if (isNew) vertices.push_back(midpoint);
        midpoints.emplace(key, position->second);
        return position->second;
    }

private:
    std::vector<Vector3>& vertices;
    std::unordered_map<std::uint64_t, int> midpoints;
    std::unordered_map<Vector3, int, Geometry::ExactPositionHash, Geometry::ExactPositionEqual> positions;
};

}  // namespace

namespace Geometry {

std::size_t ExactPositionHash::operator()(Vector3 v) const {
    // Adding 0 turns -0 into +0, so positions that compare equal hash alike.
    const auto bits = [](float f) { return static_cast<std::size_t>(std::bit_cast<std::uint32_t>(f + 0.0f)); };
    std::size_t h = bits(v.x);
    h = h * 0x9E3779B97F4A7C15ull + bits(v.y);
    h = h * 0x9E3779B97F4A7C15ull + bits(v.z);
    // Round values such as 1.0f have zero low bits and multiplication carries only upwards, so
    // high bits are folded down for tables that use the low ones.
    return h ^ (h >> 29);
}

void Icosahedron(std::vector<Vector3>& vertices, std::vector<int>& indices) {
    const int offset = static_cast<int>(vertices.size());
    indices.reserve(indices.size() + ICOSAHEDRON_FACES.size());
    for (int index : ICOSAHEDRON_FACES) indices.push_back(index + offset);
    vertices.insert(vertices.end(), ICOSAHEDRON_VERTICES.begin(), ICOSAHEDRON_VERTICES.end());
}

void Subdivide(std::vector<Vector3>& vectors, std::vector<int>& indices, bool removeSourceTriangles) {
    // Each edge of a closed mesh is shared by two triangles.
    MidpointTable midpoints(vectors, indices.size() / 2);
    std::vector<int> newIndices;
    newIndices.reserve(indices.size() * 4 + (removeSourceTriangles ? 0 : indices.size()));
    if (!removeSourceTriangles) newIndices = indices;

    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i];
        const int b = indices[i + 1];
        const int c = indices[i + 2];
        const int ab = midpoints.Get(a, b);
        const int bc = midpoints.Get(b, c);
        const int ca = midpoints.Get(c, a);
        // All four keep the winding of (a, b, c). From 12 vertices and 60 indices, the 30 edges
        // add 30 midpoints, giving 42 vertices and 240 indices, or 300 when the source triangles
        // stay.
        newIndices.insert(newIndices.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ca, ab, bc});
    }
    indices = std::move(newIndices);
}

int GetMidpointIndex(std::unordered_map<std::string, int>& midpointIndices, std::vector<Vector3>& vertices, int a,
                     int b) {
    std::string key = fmt::format("{0}_{1}", std::min(a, b), std::max(a, b));
    if (auto found = midpointIndices.find(key); found != midpointIndices.end()) return found->second;

    const Vector3 midpoint = (vertices.at(static_cast<std::size_t>(a)) + vertices.at(static_cast<std::size_t>(b))) * 0.5f;
    // A linear search, so an uncached edge costs time in proportion to the vertex count. The map
    // stores indices into this list and must stay paired with it.
    auto same = std::find_if(vertices.begin(), vertices.end(), [&](Vector3 v) { return Geometry::ExactPositionEqual{}(v, midpoint); });
    int index;
    if (same != vertices.end()) {
        index = static_cast<int>(same - vertices.begin());
    } else {
        vertices.push_back(midpoint);
        index = static_cast<int>(vertices.size()) - 1;
    }
    midpointIndices.emplace(std::move(key), index);
    return index;
}

}  // namespace Geometry
