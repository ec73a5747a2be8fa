// The dual tiles of the subdivided icosahedron: counts per level, pentagons, neighbours, corners.

#include "hexsphere/HexsphereLayout.h"

#include "hexsphere/TileMeshData.h"

#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using engine::Quaternion;
using engine::Vector3;

// The sphere's lists together with the level actually used, which can differ from the one asked
// for.
struct Built {
    std::vector<Vector3> vectors;
    std::vector<int> indices;
    int level;
};

Built BuildAt(int detailLevel, float radius = 1) {
    Built b;
    b.level = HexsphereLayout::BuildSphere(b.vectors, b.indices, detailLevel, radius);
    return b;
}

TEST(HexsphereLayout, TileCountsPentagonsAndNeighboursAtEveryLevel) {
    // Each subdivision adds one vertex per edge, and each vertex becomes a tile: 12 + 30 = 42, in
    // general 10 * 4^level + 2.
    const int expectedTiles[] = {12, 42, 162, 642, 2562, 10242};
    for (int level = 0; level <= 5; ++level) {
        SCOPED_TRACE(level);
        const float radius = 3;
        const Built b = BuildAt(level, radius);
        const HexsphereLayout layout(b.vectors, b.indices);
        const auto& entries = layout.Entries();
        ASSERT_EQ(static_cast<int>(entries.size()), expectedTiles[level]);
        EXPECT_EQ(b.vectors.size(), entries.size());
        // 20 faces make 60 indices, and each level multiplies them by 4, hence the shift by two
        // bits: 240 at level 1.
        EXPECT_EQ(b.indices.size(), 60u << (2 * level));

        const auto neighbours = layout.NeighbourIndices();
        int pentagons = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // A tile has one corner for each triangle that meets at its vertex, and as many
            // neighbours.
            const std::size_t sides = entries[i].triangles.size();
            ASSERT_TRUE(sides == 5 || sides == 6) << i;
            if (sides == 5) {
                ++pentagons;
                // The pentagons sit on the icosahedron's vertices, the first twelve.
                EXPECT_LT(std::find(b.vectors.begin(), b.vectors.end(), entries[i].vertex) - b.vectors.begin(), 12);
            }
            EXPECT_NEAR(entries[i].vertex.Magnitude(), radius, 1e-5f);
            ASSERT_EQ(neighbours[i].size(), sides) << i;
            for (int n : neighbours[i]) {
                ASSERT_NE(n, static_cast<int>(i));
                // Neighbourhood must hold both ways: if n is listed for i, then i must be listed
                // for n.
                const auto& back = neighbours[static_cast<std::size_t>(n)];
                EXPECT_NE(std::find(back.begin(), back.end(), static_cast<int>(i)), back.end()) << i << " " << n;
            }
        }
        EXPECT_EQ(pentagons, 12);
    }
}

TEST(HexsphereLayout, DetailLevelIsClampedIntoZeroToFive) {
    struct Case {
        int asked, used;
        std::size_t tiles;
    };
    // One case below the range, two inside and one above. The returned level is checked as well as
    // the tile count, so callers can learn which level was built.
    const Case cases[] = {{-1, 0, 12}, {0, 0, 12}, {2, 2, 162}, {7, 5, 10242}};
    for (const Case& c : cases) {
        const Built b = BuildAt(c.asked);
        EXPECT_EQ(b.level, c.used) << c.asked;
        EXPECT_EQ(b.vectors.size(), c.tiles) << c.asked;
    }
}

TEST(HexsphereLayout, BuildSphereStartsFromEmptyLists) {
    // Unlike Geometry::Icosahedron, which appends, BuildSphere drops what the lists held;
    // otherwise there would be 13 vertices and 63 indices here.
    std::vector<Vector3> vectors{{1, 2, 3}};
    std::vector<int> indices{0, 0, 0};
    HexsphereLayout::BuildSphere(vectors, indices, 0, 1);
    EXPECT_EQ(vectors.size(), 12u);
    EXPECT_EQ(indices.size(), 60u);
}

TEST(HexsphereLayout, EntriesAndNeighboursFollowTheTriangleOrder) {
    const Built b = BuildAt(0);
    const HexsphereLayout layout(b.vectors, b.indices);
    const auto& entries = layout.Entries();
    // First faces (4, 0, 5), (4, 3, 0), ...: entries appear as their vertices are first met.
    ASSERT_EQ(entries.size(), 12u);
    EXPECT_EQ(entries[0].vertex, b.vectors[4]);
    EXPECT_EQ(entries[1].vertex, b.vectors[0]);
    EXPECT_EQ(entries[2].vertex, b.vectors[5]);
    EXPECT_EQ(entries[3].vertex, b.vectors[3]);

    // Vertex 4 lies on faces 0, 1, 13, 14, 16: (4, 0, 5), (4, 3, 0), (9, 4, 10), (4, 5, 10), (3, 4, 9).
    const auto& triangles = entries[0].triangles;
    ASSERT_EQ(triangles.size(), 5u);
    // Indices holds positions in the index list, not vertex numbers: three times the face number,
    // so face 13 starts at 39. The third position is always two further on.
    const int expectedFirstEntries[] = {0, 3, 39, 42, 48};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(triangles[i].Indices[0], expectedFirstEntries[i]);
        EXPECT_EQ(triangles[i].Indices[2], expectedFirstEntries[i] + 2);
    }
    std::vector<Vector3> neighbourVertices;
    const auto neighbours = layout.NeighbourIndices();
    // Neighbours are listed as the tile's triangles first name them: face 0 gives 0 and 5, face 1
    // adds 3, face 13 adds 9 and 10, and the last two faces bring nothing new.
    for (int n : neighbours[0]) neighbourVertices.push_back(entries[static_cast<std::size_t>(n)].vertex);
    EXPECT_EQ(neighbourVertices, (std::vector<Vector3>{b.vectors[0], b.vectors[5], b.vectors[3], b.vectors[9], b.vectors[10]}));
    // A position that is no tile's vertex gives -1.
    EXPECT_EQ(layout.IndexOf({7, 7, 7}), -1);
}

TEST(HexsphereLayout, TriangleNumbersCountUpOverTheRun) {
    // The counter is static and other tests advance it too, so only the difference can be checked.
    // Level 1 has 20 * 4 = 80 faces, each numbered once although three tiles share it.
    const int before = MeshTriangle::ID;
    const Built b = BuildAt(1);
    const HexsphereLayout layout(b.vectors, b.indices);
    EXPECT_EQ(MeshTriangle::ID, before + 80);
    EXPECT_EQ(layout.Entries()[0].triangles[0].Id, before);
}

TEST(HexsphereLayout, IncentreWeighsCornersByOppositeSides) {
    // Right triangle with legs 3 and 4: the incircle has radius 1.
    const MeshTriangle t({0, 0, 0}, {3, 0, 0}, {0, 0, 4}, 0, 1, 2);
    // The sides opposite the corners are 5, 4 and 3 long, so x = 3 * 4 / 12 = 1 and z = 4 * 3 / 12
    // = 1.
    EXPECT_EQ(t.GetIncenter(), (Vector3{1, 0, 1}));
    // With equal sides the weights are equal and the incentre is the plain average of the corners.
    const MeshTriangle equilateral({0, 0, 0}, {2, 0, 0}, {1, 0, std::sqrt(3.0f)}, 0, 1, 2);
    EXPECT_EQ(equilateral.GetIncenter(), (Vector3{1, 0, std::sqrt(3.0f) / 3}));
}

// Every tile's corners, taken into a frame whose up points away from the centre, make a convex
// polygon whose fan faces up, with corner angles strictly increasing.
TEST(HexsphereLayout, TileCornersSortIntoAnOutwardFacingConvexFan) {
    for (int level = 0; level <= 3; ++level) {
        SCOPED_TRACE(level);
        const Built b = BuildAt(level);
        const HexsphereLayout layout(b.vectors, b.indices);
        for (const auto& entry : layout.Entries()) {
            const std::vector<Vector3> corners = HexsphereLayout::Corners(entry.triangles);
            const Vector3 centre = HexsphereLayout::Average(corners);
            // The sphere is centred on the origin, so the tile's centre, taken as a vector, also
            // points outward and can serve as up. The inverse rotation brings the corners into a
            // frame where y is height above the tile.
            const Quaternion toLocal = Quaternion::Inverse(Quaternion::LookRotation(corners[0] - centre, centre));
            std::vector<Vector3> local;
            for (Vector3 c : corners) local.push_back(toLocal * (c - centre));

            const TileMeshData mesh = TileMeshData::Flat(local);
            const std::size_t n = mesh.vertices.size();
            // No corner may be lost or doubled. A fan over n corners has n - 2 triangles: a
            // hexagon gives 4, or 12 indices.
            ASSERT_EQ(n, entry.triangles.size());
            ASSERT_EQ(mesh.triangles.size(), 3 * (n - 2));
            for (std::size_t i = 0; i < n; ++i) {
                const Vector3 a = mesh.vertices[i], next = mesh.vertices[(i + 1) % n],
                              after = mesh.vertices[(i + 2) % n];
                // Takes three corners in a row, wrapping at the end. A positive y means the turn
                // has the same sense at every corner, so the outline is convex and faces outward.
                EXPECT_GT(Vector3::Cross(next - a, after - a).y, 0) << "corner " << i;
                // The step from the last corner back to the first is left out, because there the
                // angle jumps from near pi back to near -pi.
                if (i + 1 < n) {
                    EXPECT_LT(std::atan2(a.x, a.z), std::atan2(next.x, next.z));
                }
                // The corners are incentres of different triangles and need not lie exactly in one
                // plane, hence the wide tolerance.
                EXPECT_NEAR(a.y, 0, 0.02f);
            }
        }
    }
}

}  // namespace
