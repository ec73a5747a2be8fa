/*
 * Checks camera projection and rectangle hit-testing against numbers worked out by hand. World
 * points become viewport points, with 0 to 1 across the view and the depth in z, and these go on
 * to canvas positions or screen pixels; a ray takes a screen point back into the world.
 * Conversions that are given no size use the 1080 x 1920 screen that the fixture's SetUp stores,
 * so these tests need that base class.
 */
#include "engine/math/MathExpect.h"
#include "engine/ui/CameraView.h"
#include "engine/ui/ScreenSpace.h"
#include "engine/ui/UiFixture.h"

#include <cmath>

using engine::CameraView;
using engine::Quaternion;
using engine::Ray;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using mathtest::Near;
namespace ScreenSpace = engine::ScreenSpace;

namespace {

class ScreenSpaceTest : public uitest::UiTest {};

TEST_F(ScreenSpaceTest, WorldPointsGoToTheViewportAndOnToCanvasPositions) {
    // Looking along +x from (-10, 0, 0), 90 degrees of view, square.
    const CameraView camera =
        CameraView::Perspective({-10, 0, 0}, Quaternion::Euler(0, 90, 0), 90, 1, 0.5f, 100);
    EXPECT_TRUE(Near(camera.Forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(camera.WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 10}, 1e-4f));
    EXPECT_TRUE(Near(camera.WorldToViewportPoint({0, 10, 0}), {0.5f, 1, 10}, 1e-4f));  // the top edge
    // At depth 10 a 90-degree view spans 20 units, so 5 units to the right is 0.5 + 5/20 = 0.75.
    EXPECT_TRUE(Near(camera.WorldToViewportPoint({0, 0, -5}), {0.75f, 0.5f, 10}, 1e-4f));  // -z is right
    EXPECT_LT(camera.WorldToViewportPoint({-20, 0, 0}).z, 0);  // behind the camera

    const Vector3 viewport = camera.WorldToViewportPoint({0, 5, 5});
    // The point is up and to the left, at viewport (0.25, 0.75): (0.25 - 0.5) * 1080 = -270 and
    // (0.75 - 0.5) * 1920 = 480.
    EXPECT_TRUE(Near(ScreenSpace::ViewportToCanvasPosition({viewport.x, viewport.y}, {1080, 1920}), {-270, 480}, 1e-2f));
    EXPECT_TRUE(Near(ScreenSpace::ViewportToCanvasPosition({0.5f, 0.5f}, {1080, 1920}), {0, 0}));
    EXPECT_TRUE(Near(ScreenSpace::ViewportToScreenPoint({0.25f, 0.5f, 3}), {270, 960, 3}));
    EXPECT_TRUE(Near(ScreenSpace::ScreenToViewportPoint({270, 960, 3}), {0.25f, 0.5f, 3}));

    // A screen point's ray passes through the world point it shows.
    const Vector3 screen = camera.WorldToScreenPoint({3, -2, 4}, {800, 800});
    const Ray ray = camera.ScreenPointToRay({screen.x, screen.y}, {800, 800});
    const Vector3 toPoint = Vector3{3, -2, 4} - ray.origin;
    // The cross product vanishes only when the two vectors are parallel, so the ray's line runs
    // through the point.
    EXPECT_NEAR(Vector3::Cross(toPoint, ray.direction).Magnitude(), 0, 1e-3f);
    EXPECT_NEAR(ray.origin.x, -9.5f, 1e-3f);  // on the near plane

    // Orthographic: the depth is the distance along the forward axis as well.
    const CameraView ortho = CameraView::Orthographic({0, 0, -10}, Quaternion::Identity(), 5, 2, 0.1f, 50);
    // Half height 5 and aspect 2 give half width 10, which puts this point in the top right
    // corner.
    EXPECT_TRUE(Near(ortho.WorldToViewportPoint({10, 5, 0}), {1, 1, 10}, 1e-4f));
}

TEST_F(ScreenSpaceTest, ScreenPointsMeetRectanglesInTheirOwnSpace) {
    RectTransform* canvasRect = MakeCanvas()->rectTransform();
    RectTransform* rect = RectTransform::Create("Box", canvasRect);
    rect->SetSizeDelta({200, 100});
    rect->SetAnchoredPosition({100, 0});
    rect->SetLocalEulerAngles({0, 0, 90});  // a quarter turn counter-clockwise
    Vector2 local;
    // The point lies 80 above the box's centre, and the quarter turn points the box's own x axis
    // up, hence (80, 0).
    ASSERT_TRUE(ScreenSpace::ScreenPointToLocalPointInRectangle(*rect, Screen(100, 80), nullptr, local));
    EXPECT_TRUE(Near(local, {80, 0}, 1e-3f));
    EXPECT_TRUE(ScreenSpace::RectangleContainsScreenPoint(*rect, Screen(100, 80), nullptr));
    // 80 to the right of the centre is local (0, -80), beyond the half height of 50; without the
    // turn it would be inside the half width of 100.
    EXPECT_FALSE(ScreenSpace::RectangleContainsScreenPoint(*rect, Screen(180, 0), nullptr));
    rect->SetLocalEulerAngles({0, 90, 0});  // edge on
    EXPECT_FALSE(ScreenSpace::ScreenPointToLocalPointInRectangle(*rect, Screen(100, 80), nullptr, local));
}

}  // namespace
