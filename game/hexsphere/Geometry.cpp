#include "hexsphere/Geometry.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include <fmt/format.h>

using engine::Vector3;

namespace {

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

bool ExactlyEqual(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace

namespace Geometry {

void Icosahedron(std::vector<Vector3>& vertices, std::vector<int>& indices) {
    const int offset = static_cast<int>(vertices.size());
    indices.reserve(indices.size() + ICOSAHEDRON_FACES.size());
    for (int index : ICOSAHEDRON_FACES) indices.push_back(index + offset);
    vertices.insert(vertices.end(), ICOSAHEDRON_VERTICES.begin(), ICOSAHEDRON_VERTICES.end());
}

void Subdivide(std::vector<Vector3>& vectors, std::vector<int>& indices, bool removeSourceTriangles) {
    std::unordered_map<std::string, int> midpointIndices;
    std::vector<int> newIndices;
    newIndices.reserve(indices.size() * 4 + (removeSourceTriangles ? 0 : indices.size()));
    if (!removeSourceTriangles) newIndices = indices;

    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i];
        const int b = indices[i + 1];
        const int c = indices[i + 2];
        const int ab = GetMidpointIndex(midpointIndices, vectors, a, b);
        const int bc = GetMidpointIndex(midpointIndices, vectors, b, c);
        const int ca = GetMidpointIndex(midpointIndices, vectors, c, a);
        newIndices.insert(newIndices.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ca, ab, bc});
    }
    indices = std::move(newIndices);
}

int GetMidpointIndex(std::unordered_map<std::string, int>& midpointIndices, std::vector<Vector3>& vertices, int a,
                     int b) {
    std::string key = fmt::format("{0}_{1}", std::min(a, b), std::max(a, b));
    if (auto found = midpointIndices.find(key); found != midpointIndices.end()) return found->second;

    const Vector3 midpoint = (vertices.at(static_cast<std::size_t>(a)) + vertices.at(static_cast<std::size_t>(b))) * 0.5f;
    auto same = std::find_if(vertices.begin(), vertices.end(), [&](Vector3 v) { return ExactlyEqual(v, midpoint); });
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
