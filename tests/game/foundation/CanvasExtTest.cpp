/*
 * Checks how world points map onto a canvas whose origin is its centre. The fixture gives each
 * test a fresh camera, canvas and element. Points start as viewport fractions, become world
 * positions through the camera, and go back through WorldToCanvas, so the expected values follow
 * from the canvas size alone.
 */
#include "foundation/CanvasExt.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <stdexcept>

using engine::Vector2;
using engine::Vector3;

namespace {

class CanvasExtTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::Shutdown();
        engine::Screen::Reset();
        // The canvas below takes the same size as the screen, so a viewport x of 1 lies (1 - 0.5)
        // * 1080 = 540 units from the centre.
        engine::Screen::SetResolution(1080, 1920, false);
        camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
        canvas = engine::RectTransform::Create("Canvas");
        canvas->SetSizeDelta({1080, 1920});
        element = engine::RectTransform::Create("Icon", canvas);
        element->SetSizeDelta({200, 100});
    }
    void TearDown() override {
        engine::Application::Shutdown();
        engine::Screen::Reset();
    }
    Vector3 AtViewport(float x, float y) const { return camera->ViewportToWorldPoint({x, y, 10}); }

    engine::Camera* camera = nullptr;
    engine::RectTransform* canvas = nullptr;
    engine::RectTransform* element = nullptr;
};

TEST_F(CanvasExtTest, WorldPointsLandOnTheCentreAnchoredCanvas) {
    // Clamping keeps the whole element inside: the limits are 540 - 100 = 440 across and 960 - 50
    // = 910 up and down.
    const struct {
        Vector2 viewport;
        bool clamp;
        bool withRect;
        Vector2 expected;
    } cases[] = {
        {{0.5f, 0.5f}, false, true, {0, 0}},
        {{0.5f, 0.5f}, true, true, {0, 0}},
        {{1, 0.5f}, false, true, {540, 0}},
        {{1, 0.5f}, true, true, {440, 0}},     // a 200-wide element stays on the canvas
        {{1, 0.5f}, true, false, {540, 0}},    // nothing to keep on it
        {{0, 0}, true, true, {-440, -910}},
        {{0.25f, 1.5f}, true, true, {-270, 910}},
        {{0.25f, 1.5f}, false, true, {-270, 1920}},
    };
    for (const auto& c : cases) {
        const Vector2 p = CanvasExt::WorldToCanvas(AtViewport(c.viewport.x, c.viewport.y), camera, canvas,
                                                   c.withRect ? element : nullptr, c.clamp);
        EXPECT_NEAR(p.x, c.expected.x, 0.05f) << c.viewport.x << ", " << c.viewport.y << " clamp " << c.clamp;
        EXPECT_NEAR(p.y, c.expected.y, 0.05f) << c.viewport.x << ", " << c.viewport.y << " clamp " << c.clamp;
    }

    // Here the element only carries the position: (0.75 - 0.5) * 1080 = 270.
    element->transform()->SetPosition(AtViewport(0.75f, 0.5f));
    const Vector2 overTransform = CanvasExt::WorldToCanvas(element->transform(), camera, canvas, nullptr, false);
    EXPECT_NEAR(overTransform.x, 270, 0.05f);
}

TEST_F(CanvasExtTest, PointsBehindTheCameraGoFarOutsideAndMissingArgumentsThrow) {
    // The result is -100 times the canvas size on each axis, and clamping does not pull it back
    // even though it is on.
    const Vector2 behind = CanvasExt::WorldToCanvas(Vector3{0, 0, -5}, camera, canvas, element, true);
    EXPECT_EQ(behind, (Vector2{-108000, -192000}));
    EXPECT_THROW(CanvasExt::WorldToCanvas(Vector3{}, nullptr, canvas, element, true), std::invalid_argument);
    EXPECT_THROW(CanvasExt::WorldToCanvas(Vector3{}, camera, nullptr, element, true), std::invalid_argument);
}

}  // namespace
