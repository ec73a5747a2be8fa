/*
 * Checks that a mesh keeps its parts consistent with one another. Each test builds a small mesh,
 * changes it through the setters and reads back what follows from them: bounds, normals and
 * resized attributes. Vertices go in before triangles, because indices are checked against the
 * vertex count. A setter that refuses its data returns false, logs an error and leaves the mesh as
 * it was.
 */
#include "engine/core/Debug.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

using engine::Bounds;
using engine::Debug;
using engine::LogCapture;
using engine::LogType;
using engine::Mesh;
using engine::Vector3;

namespace {

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

// A unit quad in the x-y plane facing -z (towards a camera at -z looking along +z).
Mesh Quad() {
    Mesh m("Quad");
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    // The triangles share the diagonal from 0 to 2 and run clockwise for that camera: bottom left,
    // top left, top right. This winding decides which way the recalculated normals point.
    m.SetTriangles({0, 1, 2, 0, 2, 3});
    return m;
}

TEST(MeshTest, BoundsFollowTheTrianglesOrARecalculation) {
    Mesh m;
    EXPECT_EQ(m.bounds(), Bounds());
    m.SetVertices({{-1, 2, 0}, {3, 2, 0}, {3, 6, 4}});
    EXPECT_EQ(m.bounds(), Bounds());  // vertices alone leave the bounds
    m.SetTriangles({0, 1, 2});        // triangles recalculate them
    // The extreme corners are (-1, 2, 0) and (3, 6, 4); the centre is their mean and each side is
    // 4 long.
    EXPECT_EQ(m.bounds().center, (Vector3{1, 4, 2}));
    EXPECT_EQ(m.bounds().Size(), (Vector3{4, 4, 4}));

    m.SetVertices({{-1, 2, 0}, {3, 2, 0}, {3, 6, 4}, {10, 0, 0}});
    // With false the earlier box stays, so its right side is still 3 although the new vertex lies
    // at x = 10.
    m.SetTriangles({0, 1, 2}, 0, false);
    EXPECT_EQ(m.bounds().Max().x, 3);
    m.RecalculateBounds();  // every vertex counts, used or not
    EXPECT_EQ(m.bounds().Max().x, 10);
    EXPECT_EQ(m.bounds().Min().y, 0);
}

TEST(MeshTest, NormalsFaceTheClockwiseSide) {
    Mesh m = Quad();
    m.RecalculateNormals();
    ASSERT_EQ(m.Normals().size(), 4u);
    for (const Vector3& n : m.Normals()) ExpectNear(n, {0, 0, -1});
}

TEST(MeshTest, SharedVerticesAverageByAreaAndSplitOnesStaySplit) {
    // Two faces meeting at a right angle along the x axis: one in the x-z plane (up), one in the
    // x-y plane (toward -z) with twice the area.
    Mesh shared;
    shared.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 2, 0}});
    shared.SetTriangles({0, 2, 1, 0, 3, 1});
    shared.RecalculateNormals();
    ExpectNear(shared.Normals()[2], {0, 1, 0});
    ExpectNear(shared.Normals()[3], {0, 0, -1});
    // The edges' cross products are (0, 1, 0) and (0, 0, -2); added before normalising, they give
    // (0, 1, -2).
    ExpectNear(shared.Normals()[0], Vector3{0, 1, -2}.Normalized());  // weighted by area

    Mesh split;
    split.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 2, 0}});
    split.SetTriangles({0, 2, 1, 3, 5, 4});
    split.RecalculateNormals();
    ExpectNear(split.Normals()[0], {0, 1, 0});
    ExpectNear(split.Normals()[3], {0, 0, -1});
}

TEST(MeshTest, TinyAndUnusedTriangles) {
    Mesh m;
    // The cross product of edges this short is about 1e-8 long, so normalising with a coarse zero
    // threshold would lose the normal.
    const float s = 1e-4f;
    m.SetVertices({{0, 0, 0}, {0, s, 0}, {s, 0, 0}, {5, 5, 5}, {6, 5, 5}});
    m.SetTriangles({0, 1, 2, 3, 3, 4});  // a tiny face and a degenerate one
    m.RecalculateNormals();
    ExpectNear(m.Normals()[0], {0, 0, -1});
    // Vertices 3 and 4 belong only to a face without area; their normals must come out as zero,
    // not NaN.
    ExpectNear(m.Normals()[3], {0, 0, 0});
    ExpectNear(m.Normals()[4], {0, 0, 0});
}

TEST(MeshTest, InconsistentAssignmentsAreRefused) {
    Mesh m = Quad();
    const auto version = m.Version();
    LogCapture capture;
    struct Case {
        const char* what;
        bool ok;
        const char* message;
    };
    // The setters run while this array is filled, top to bottom and on one mesh, so the capture
    // has to exist before it. The quad uses index 3, which makes two vertices too few.
    const Case cases[] = {
        {"normals of another count", m.SetNormals({{0, 0, 1}}), "Mesh.normals is out of bounds"},
        {"uv of another count", m.SetUV({{0, 0}, {1, 1}}), "Mesh.uv is out of bounds"},
        {"colours of another count", m.SetColors({engine::Color::Red()}), "Mesh.colors is out of bounds"},
        {"triangles not a multiple of 3", m.SetTriangles({0, 1}), "must be a multiple of 3"},
        {"triangles past the vertices", m.SetTriangles({0, 1, 4}), "out of bounds vertices"},
        {"negative indices", m.SetTriangles({0, -1, 2}), "out of bounds vertices"},
        {"a sub-mesh out of range", m.SetTriangles({0, 1, 2}, 1), "Submesh index is out of bounds"},
        {"fewer vertices than used", m.SetVertices({{0, 0, 0}, {1, 0, 0}}), "Mesh.vertices is too small"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.ok);
        EXPECT_TRUE(capture.Contains(c.message, LogType::Error));
    }
    EXPECT_EQ(m.Version(), version);
    EXPECT_EQ(m.VertexCount(), 4);
    EXPECT_EQ(m.Triangles().size(), 6u);
}

TEST(MeshTest, SubMeshesAndResizedAttributes) {
    Mesh m = Quad();
    m.SetSubMeshCount(2);
    // Sub-mesh 1 is filled first to show that the joined list follows the sub-mesh index, not the
    // order of the calls.
    ASSERT_TRUE(m.SetTriangles({0, 2, 3}, 1));
    ASSERT_TRUE(m.SetTriangles({0, 1, 2}, 0));
    EXPECT_EQ(m.Triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    EXPECT_TRUE(m.GetTriangles(5).empty());

    ASSERT_TRUE(m.SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
    ASSERT_TRUE(m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {2, 0, 0}}));
    EXPECT_EQ(m.UV().size(), 5u);  // grown with the vertices
    EXPECT_TRUE(m.Normals().empty());

    const Mesh copy(m);
    m.Clear();
    EXPECT_EQ(m.VertexCount(), 0);
    EXPECT_EQ(m.SubMeshCount(), 1);
    EXPECT_EQ(copy.VertexCount(), 5);  // copies are independent
    EXPECT_EQ(copy.GetTriangles(1), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(copy.name, "Quad");
}

}  // namespace
