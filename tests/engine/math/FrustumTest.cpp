/*
 * Checks the six planes taken from a camera matrix and the box test built on them. CameraPlanes
 * combines a projection with the inverse of the camera's pose, which gives planes in world space.
 * With 90 degrees of view, the sides lie at |x| = z and |y| = z in front of an unrotated camera,
 * so the expected results can be worked out by hand.
 */
#include "engine/math/Frustum.h"

#include <gtest/gtest.h>

#include <string>

using engine::Bounds;
using engine::Matrix4x4;
using engine::Plane;
using engine::Quaternion;
using engine::Vector3;

namespace {

// A camera at `position` with `rotation`, 90 degrees field of view, square, near 1, far 100.
std::array<Plane, 6> CameraPlanes(Vector3 position, Quaternion rotation) {
    // The view matrix takes world points into camera space, so it is the inverse of the camera's
    // own transform.
    const Matrix4x4 view = Matrix4x4::TRS(position, rotation, Vector3::One()).Inverse();
    return engine::Frustum::CalculatePlanes(Matrix4x4::Perspective(90, 1, 1, 100) * view);
}

TEST(Frustum, PlanesFaceInwardsInTheUsualOrder) {
    const auto planes = CameraPlanes(Vector3::Zero(), Quaternion::Identity());
    const Vector3 inside{0, 0, 10};
    // A positive distance means the inner side, for all six planes.
    for (const Plane& p : planes) EXPECT_GT(p.GetDistanceToPoint(inside), 0.0f);
    EXPECT_GT(planes[0].normal.x, 0.5f);   // left plane faces right
    EXPECT_LT(planes[1].normal.x, -0.5f);  // right plane faces left
    EXPECT_GT(planes[2].normal.y, 0.5f);   // bottom
    EXPECT_LT(planes[3].normal.y, -0.5f);  // top
    EXPECT_NEAR(planes[4].GetDistanceToPoint(Vector3{0, 0, 1}), 0.0f, 1e-4f);    // near
    EXPECT_NEAR(planes[5].GetDistanceToPoint(Vector3{0, 0, 100}), 0.0f, 1e-3f);  // far
}

TEST(Frustum, BoxesInsideTouchingAndOutside) {
    const auto planes = CameraPlanes(Vector3::Zero(), Quaternion::Identity());
    struct Case {
        std::string name;
        Vector3 center, size;
        bool expected;
    };
    // At z = 10 the right side is at x = 10. The box at 10.5 starts at x = 10 and touches it; the
    // one at 11.6 starts at 11.1, past the side even at its far face (z = 10.5). The huge box has
    // every corner outside the view but still counts as visible.
    const Case cases[] = {
        {"ahead", {0, 0, 10}, {1, 1, 1}, true},
        {"behind", {0, 0, -10}, {1, 1, 1}, false},
        {"across the right side", {10.5f, 0, 10}, {1, 1, 1}, true},
        {"just right of it", {11.6f, 0, 10}, {1, 1, 1}, false},
        {"above", {0, 30, 10}, {1, 1, 1}, false},
        {"beyond far", {0, 0, 102}, {2, 2, 2}, false},
        {"across far", {0, 0, 100.5f}, {2, 2, 2}, true},
        {"around the camera", {0, 0, 0}, {4, 4, 4}, true},
        {"huge", {0, 0, 0}, {1000, 1000, 1000}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::Frustum::TestPlanesAABB(planes, Bounds(c.center, c.size)), c.expected) << c.name;
    }
    // With no real planes given, nothing can reject the box, so even one behind the camera passes.
    EXPECT_TRUE(engine::Frustum::TestPlanesAABB({}, Bounds(Vector3{0, 0, -10}, Vector3::One())));
}

TEST(Frustum, FollowsTheCameraPose) {
    // Turned to look along +x from (5, 0, 0).
    const auto planes = CameraPlanes(Vector3{5, 0, 0}, Quaternion::LookRotation(Vector3::Right()));
    EXPECT_TRUE(engine::Frustum::TestPlanesAABB(planes, Bounds(Vector3{20, 0, 0}, Vector3::One())));
    // This box was ahead of the unturned camera and is now behind it.
    EXPECT_FALSE(engine::Frustum::TestPlanesAABB(planes, Bounds(Vector3{0, 0, 10}, Vector3::One())));
    EXPECT_FALSE(engine::Frustum::TestPlanesAABB(planes, Bounds(Vector3{-20, 0, 0}, Vector3::One())));
}

}  // namespace
