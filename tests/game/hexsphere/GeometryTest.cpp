// Icosahedron and subdivision: index offsets, the split pattern, shared midpoints.

#include "hexsphere/Geometry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using engine::Vector3;

// Coordinates of a unit icosahedron's vertices: A * A + B * B is 1 and A / B is the golden ratio.
constexpr float A = 0.8506508f;
constexpr float B = 0.5257311f;

TEST(Geometry, IcosahedronAppendsOffsetFacesThenTwelveUnitVertices) {
    // The lists start filled to show that the call appends. The two vertices shift every new index
    // by 2, so the first face (4, 0, 5) is stored as 6, 2, 7.
    std::vector<Vector3> vertices{{9, 9, 9}, {8, 8, 8}};
    std::vector<int> indices{0, 1, 0};
    Geometry::Icosahedron(vertices, indices);

    ASSERT_EQ(vertices.size(), 14u);
    ASSERT_EQ(indices.size(), 63u);
    EXPECT_EQ((std::vector<int>(indices.begin(), indices.begin() + 9)), (std::vector<int>{0, 1, 0, 6, 2, 7, 6, 5, 2}));
    EXPECT_EQ((std::vector<int>(indices.end() - 3, indices.end())), (std::vector<int>{13, 8, 11}));
    EXPECT_EQ(vertices[2], (Vector3{0, A, B}));
    EXPECT_EQ(vertices[8], (Vector3{-B, 0, -A}));
    EXPECT_EQ(vertices[13], (Vector3{0, -A, -B}));
    for (std::size_t i = 2; i < vertices.size(); ++i) EXPECT_NEAR(vertices[i].Magnitude(), 1.0f, 1e-6f);

    // Every edge of the closed surface belongs to exactly two faces.
    std::set<std::pair<int, int>> edges;
    // Starts at 3 to skip the triangle that was there before. Edges are stored with their
    // direction: when all faces wind the same way, neighbours run along a shared edge in opposite
    // directions, so 20 faces give 60 entries for 30 edges.
    for (std::size_t i = 3; i < indices.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            const int a = indices[i + k], b = indices[i + (k + 1) % 3];
            EXPECT_TRUE(edges.insert({a, b}).second) << "edge " << a << "-" << b << " twice in one direction";
        }
    for (auto [a, b] : edges) EXPECT_TRUE(edges.count({b, a})) << a << "-" << b;
    EXPECT_EQ(edges.size(), 60u);
}

TEST(Geometry, SubdivideSplitsEachTriangleIntoFourInOrder) {
    struct Case {
        bool removeSource;
        std::vector<int> expected;
    };
    // The midpoints of ab, bc and ca are appended as 3, 4 and 5. The corner triangles come first,
    // (a, ab, ca), (b, bc, ab), (c, ca, bc), then the middle one (ca, ab, bc). When the source is
    // kept, it stands before them.
    const Case cases[] = {
        {true, {0, 3, 5, 1, 4, 3, 2, 5, 4, 5, 3, 4}},
        {false, {0, 1, 2, 0, 3, 5, 1, 4, 3, 2, 5, 4, 5, 3, 4}},
    };
    for (const Case& c : cases) {
        std::vector<Vector3> vectors{{0, 0, 0}, {2, 0, 0}, {0, 0, 2}};
        std::vector<int> indices{0, 1, 2};
        Geometry::Subdivide(vectors, indices, c.removeSource);
        EXPECT_EQ(indices, c.expected) << "removeSource " << c.removeSource;
        ASSERT_EQ(vectors.size(), 6u);
        EXPECT_EQ(vectors[3], (Vector3{1, 0, 0}));
        EXPECT_EQ(vectors[4], (Vector3{1, 0, 1}));
        EXPECT_EQ(vectors[5], (Vector3{0, 0, 1}));
    }
}

TEST(Geometry, TrianglesSharingAnEdgeShareItsMidpoint) {
    std::vector<Vector3> vectors{{0, 0, 0}, {2, 0, 0}, {0, 0, 2}, {2, 0, 2}};
    std::vector<int> indices{0, 1, 2, 2, 1, 3};
    Geometry::Subdivide(vectors, indices, true);
    // Two triangles with one common edge have five distinct edges, so five midpoints are added and
    // not six.
    EXPECT_EQ(vectors.size(), 4u + 5u);
    // The midpoint of edge 1-2, ab of the second triangle, is bc of the first.
    EXPECT_EQ(indices[4], indices[12 + 1]);
}

TEST(Geometry, MidpointIsKeyedByOrderedPairAndReusesAnEqualVertex) {
    std::vector<Vector3> vertices{{0, 0, 0}, {1, 1, 1}, {2, 0, 0}, {1, 0, 0}, {1, 0, 0}};
    std::unordered_map<std::string, int> table;
    // The midpoint (1, 0, 0) already exists at 3 and 4; the first match is returned and nothing is
    // appended. The key puts the smaller index first, so 2, 0 is stored as "0_2".
    EXPECT_EQ(Geometry::GetMidpointIndex(table, vertices, 2, 0), 3);  // first of the two equal vertices
    EXPECT_EQ(vertices.size(), 5u);
    EXPECT_EQ(table.at("0_2"), 3);

    EXPECT_EQ(Geometry::GetMidpointIndex(table, vertices, 1, 2), 5);
    ASSERT_EQ(vertices.size(), 6u);
    EXPECT_EQ(vertices[5], (Vector3{1.5f, 0.5f, 0.5f}));
    // Asking with the ends swapped finds the same key, so no second vertex appears.
    EXPECT_EQ(Geometry::GetMidpointIndex(table, vertices, 2, 1), 5);
    EXPECT_EQ(vertices.size(), 6u);

    // A recorded key wins over the vertices, even when they changed since.
    table["0_1"] = 4;
    // The true midpoint (0.5, 0.5, 0.5) is not in the list, so a search would have appended it as
    // 6; the 4 can come only from the table.
    EXPECT_EQ(Geometry::GetMidpointIndex(table, vertices, 1, 0), 4);
}

}  // namespace
