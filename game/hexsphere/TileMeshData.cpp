/*
 * Builds the vertex, triangle and UV lists of a tile in its flat and its extruded shape. Flat
 * sorts the corners clockwise and fans triangles from corner 0; Prism takes corners in that same
 * order, with their raised copies, and adds four vertices of its own per wall. Vertices, wall UVs
 * and the indices from PrismTopVertices share one layout, top face first and then wall by wall, so
 * a change to one must be made in the others.
 */
#include "hexsphere/TileMeshData.h"

#include "hexsphere/ClockwiseComparer.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

using engine::Vector2;
using engine::Vector3;

namespace {

// The top face, then for each wall k (a = sides - k): (a, 0), (a - 1, 0), (a, 0.6), (a - 1, 0.6)
// with the first coordinate divided by the number of sides.
std::vector<Vector2> PrismUVs(std::vector<Vector2> top) {
    const int sides = static_cast<int>(top.size());
    const float n = static_cast<float>(sides);
    std::vector<Vector2> uvs = std::move(top);
    // For six sides, wall 0 spans u from 1 to 5/6 and wall 5 from 1/6 to 0, which gives 6 + 6 * 4
    // = 30 UVs, one for each prism vertex.
    for (int k = 0; k < sides; ++k) {
        const float a = static_cast<float>(sides - k);
        uvs.push_back({a / n, 0.0f});
        uvs.push_back({(a - 1) / n, 0.0f});
        uvs.push_back({a / n, 0.6f});
        uvs.push_back({(a - 1) / n, 0.6f});
    }
    return uvs;
}

}  // namespace

TileMeshData TileMeshData::Flat(std::vector<Vector3> corners) {
    ClockwiseComparer(Vector3::Zero()).Sort(corners);
    TileMeshData mesh;
    const int n = static_cast<int>(corners.size());
    mesh.uvs.reserve(corners.size());
    for (int i = 0; i < n; ++i) {
        const float theta = engine::Mathf::PI / 2 + (static_cast<float>(i) / static_cast<float>(n)) * 2 * engine::Mathf::PI;
        mesh.uvs.push_back({0.5f + 0.5f * std::cos(theta), 0.5f + 0.5f * std::sin(theta)});
    }
    // The angles run counter-clockwise but the corners are sorted clockwise, so the list is
    // reversed to keep the texture from being mirrored.
    std::reverse(mesh.uvs.begin(), mesh.uvs.end());
    for (int i = 2; i < n; ++i) mesh.triangles.insert(mesh.triangles.end(), {0, i - 1, i});
    mesh.vertices = std::move(corners);
    return mesh;
}

TileMeshData TileMeshData::Prism(const std::vector<Vector3>& bottom, const std::vector<Vector3>& top,
                                 std::vector<int> oldTriangles, bool isHexagon) {
    TileMeshData mesh;
    const int n = static_cast<int>(std::min(bottom.size(), top.size()));
    mesh.vertices.assign(top.begin(), top.begin() + n);

    std::vector<int> topTriangles{0, 1, 2, 0, 2, 3, 0, 3, 4};
    if (isHexagon) topTriangles.insert(topTriangles.end(), {0, 4, 5});
    // Grows a list that is too short so that the copy stays in bounds; entries beyond the top
    // triangles are kept.
    if (oldTriangles.size() < topTriangles.size()) oldTriangles.resize(topTriangles.size());
    std::copy(topTriangles.begin(), topTriangles.end(), oldTriangles.begin());
    mesh.triangles = std::move(oldTriangles);

    for (int edge = 0; edge < n; ++edge) {
        const int i = edge;
        const int j = edge == n - 1 ? 0 : edge + 1;
        // First index of this wall's vertices: with n = 6, edge 5 joins corners 5 and 0 and starts
        // at 6 + 20 = 26.
        const int q = n + 4 * edge;
        mesh.vertices.insert(mesh.vertices.end(), {bottom[static_cast<std::size_t>(i)], bottom[static_cast<std::size_t>(j)],
                                                   top[static_cast<std::size_t>(i)], top[static_cast<std::size_t>(j)]});
        mesh.triangles.insert(mesh.triangles.end(), {q, q + 1, q + 2, q + 1, q + 3, q + 2});
    }
    mesh.uvs = isHexagon ? HexagonUVs() : PentagonUVs();
    return mesh;
}

std::vector<int> TileMeshData::PrismTopVertices(bool isHexagon) {
    const int n = isHexagon ? 6 : 5;
    std::vector<int> result;
    for (int i = 0; i < n; ++i) result.push_back(i);
    // Offsets 2 and 3 are the upper pair in Prism's wall order, so a hexagon yields 0 to 5, then
    // 8, 9, 12, 13 and so on up to 28, 29.
    for (int k = 0; k < n; ++k) result.insert(result.end(), {n + 4 * k + 2, n + 4 * k + 3});
    return result;
}

const std::vector<Vector2>& TileMeshData::HexagonUVs() {
    static const std::vector<Vector2> uvs = PrismUVs(
        {{0.293f, 0.798f}, {0.397f, 0.977f}, {0.604f, 0.977f}, {0.707f, 0.798f}, {0.604f, 0.619f}, {0.397f, 0.619f}});
    return uvs;
}

const std::vector<Vector2>& TileMeshData::PentagonUVs() {
    static const std::vector<Vector2> uvs =
        PrismUVs({{0.389f, 0.97f}, {0.611f, 0.97f}, {0.68f, 0.758f}, {0.5f, 0.627f}, {0.32f, 0.758f}});
    return uvs;
}
