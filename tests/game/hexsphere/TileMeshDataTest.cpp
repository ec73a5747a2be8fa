// Flat tile meshes and the prism of a first extrusion.

#include "hexsphere/TileMeshData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::Vector2;
using engine::Vector3;

std::vector<Vector3> RegularPolygon(int n, float radius, float y) {
    std::vector<Vector3> corners;
    for (int i = 0; i < n; ++i) {
        // Turned a little so that no corner lies on the -z axis, where the angle wraps.
        const float angle = static_cast<float>(i) / static_cast<float>(n) * 6.2831853f - 0.1f;
        // Angle 0 lies on the +z axis and grows toward +x, so the corners run clockwise when seen
        // from above.
        corners.push_back({radius * std::sin(angle), y, radius * std::cos(angle)});
    }
    return corners;
}

TEST(TileMeshData, FlatTileSortsCornersAndFansFromTheFirst) {
    std::vector<Vector3> corners = RegularPolygon(6, 1, 0);
    // The corners go in out of order, so a correct result has to come from the sorting.
    std::vector<Vector3> shuffled{corners[3], corners[0], corners[5], corners[1], corners[4], corners[2]};
    const TileMeshData mesh = TileMeshData::Flat(shuffled);
    // Sorted from the smallest angle (corner 4, at about -126 degrees) clockwise.
    EXPECT_EQ(mesh.vertices, (std::vector<Vector3>{corners[4], corners[5], corners[0], corners[1], corners[2], corners[3]}));
    // The fan uses corner 0 in each triangle and n - 2 triangles in all. It covers the tile
    // without overlap because the sorted outline is convex.
    EXPECT_EQ(mesh.triangles, (std::vector<int>{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5}));
    ASSERT_EQ(mesh.uvs.size(), 6u);
    // The circle starts at the top and turns counter-clockwise in UV space; the list is reversed.
    EXPECT_EQ(mesh.uvs[5], (Vector2{0.5f, 1.0f}));
    // Entry 5 - k lies at 90 + 60k degrees, so entry 2 is at 270 degrees, the bottom, and entry 4
    // at 150 degrees, or 2.618 radians.
    EXPECT_EQ(mesh.uvs[2], (Vector2{0.5f, 0.0f}));
    EXPECT_EQ(mesh.uvs[4], (Vector2{0.5f + 0.5f * std::cos(2.6179939f), 0.5f + 0.5f * std::sin(2.6179939f)}));
}

TEST(TileMeshData, PrismSizesForHexagonAndPentagon) {
    struct Case {
        int sides;
        std::size_t vertices, triangles;
    };
    // The top has n vertices and each wall four of its own: 6 + 24 = 30 and 5 + 20 = 25. Triangles
    // are n - 2 for the top and two for each wall: 4 + 12 = 16 and 3 + 10 = 13.
    const Case cases[] = {{6, 30, 16}, {5, 25, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sides);
        const auto bottom = RegularPolygon(c.sides, 1, 0);
        const auto top = RegularPolygon(c.sides, 1, 1);
        const TileMeshData flat = TileMeshData::Flat(bottom);
        const TileMeshData prism = TileMeshData::Prism(flat.vertices, TileMeshData::Flat(top).vertices, flat.triangles,
                                                       c.sides == 6);
        EXPECT_EQ(prism.vertices.size(), c.vertices);
        EXPECT_EQ(prism.triangles.size(), 3 * c.triangles);
        EXPECT_EQ(prism.uvs.size(), c.vertices);
        // The flat triangles can be reused unchanged for the top because its corners take the
        // first n places in the same order.
        EXPECT_EQ(std::vector<int>(prism.triangles.begin(), prism.triangles.begin() + 3 * (c.sides - 2)), flat.triangles);

        // The last wall closes the ring: bottom n-1, bottom 0, top n-1, top 0.
        const std::size_t n = static_cast<std::size_t>(c.sides);
        // Walls follow the top in groups of four, so the last begins at 6 + 4 * 5 = 26 for a
        // hexagon and at 5 + 4 * 4 = 21 for a pentagon.
        const std::size_t q = n + 4 * (n - 1);
        EXPECT_EQ(prism.vertices[q], flat.vertices[n - 1]);
        EXPECT_EQ(prism.vertices[q + 1], flat.vertices[0]);
        EXPECT_EQ(prism.vertices[q + 2], prism.vertices[n - 1]);
        EXPECT_EQ(prism.vertices[q + 3], prism.vertices[0]);
        const std::vector<int> lastWall(prism.triangles.end() - 6, prism.triangles.end());
        const int qi = static_cast<int>(q);
        // The two triangles share the diagonal from bottom 0 to top n-1, and both keep the same
        // winding.
        EXPECT_EQ(lastWall, (std::vector<int>{qi, qi + 1, qi + 2, qi + 1, qi + 3, qi + 2}));
        // Each wall faces outward.
        for (std::size_t t = 3 * (n - 2); t < prism.triangles.size(); t += 3) {
            const Vector3 a = prism.vertices[static_cast<std::size_t>(prism.triangles[t])];
            const Vector3 b = prism.vertices[static_cast<std::size_t>(prism.triangles[t + 1])];
            const Vector3 d = prism.vertices[static_cast<std::size_t>(prism.triangles[t + 2])];
            const Vector3 normal = Vector3::Cross(b - a, d - a);
            // The triangle's middle minus the prism's centre, half way up, points outward, so a
            // positive product means that the normal does too.
            EXPECT_GT(Vector3::Dot(normal, (a + b + d) / 3 - Vector3{0, 0.5f, 0}), 0) << t;
        }
        const std::vector<int> tops = TileMeshData::PrismTopVertices(c.sides == 6);
        // Each top corner exists three times, once in the top face and once in each of the two
        // walls that meet there. Raising the top must move all three, or gaps would open.
        EXPECT_EQ(tops.size(), 3 * n);
        for (int i : tops) EXPECT_NEAR(prism.vertices[static_cast<std::size_t>(i)].y, 1, 1e-6f) << i;
    }
}

TEST(TileMeshData, PrismUvLayouts) {
    const auto& hex = TileMeshData::HexagonUVs();
    ASSERT_EQ(hex.size(), 30u);
    EXPECT_EQ(hex[0], (Vector2{0.293f, 0.798f}));
    EXPECT_EQ(hex[5], (Vector2{0.397f, 0.619f}));
    EXPECT_EQ(hex[6], (Vector2{1, 0}));
    // Wall w starts at u = 1 - w / n and runs toward lower u, so the hexagon's first wall goes
    // from 1 to 5/6, with its bottom at v = 0.
    EXPECT_EQ(hex[7], (Vector2{5.0f / 6, 0}));
    EXPECT_EQ(hex[29], (Vector2{0, 0.6f}));
    const auto& pent = TileMeshData::PentagonUVs();
    ASSERT_EQ(pent.size(), 25u);
    EXPECT_EQ(pent[4], (Vector2{0.32f, 0.758f}));
    // The index reads as top corners, then full walls, then the place in the wall. Wall 2 of a
    // pentagon starts at u = 1 - 2/5 = 0.6, and its third vertex is on the upper edge, at v = 0.6.
    EXPECT_EQ(pent[5 + 4 * 2 + 2], (Vector2{0.6f, 0.6f}));
    EXPECT_EQ(pent[24], (Vector2{0, 0.6f}));
}

}  // namespace
