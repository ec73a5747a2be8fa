/*
 * Checks the camera's conversions between world, viewport and screen points, its drawing into
 * textures and the choice of the main camera. Viewport points run from 0 to 1 across the camera's
 * pixel area, with the distance along the forward axis as z. The pixel area comes from the screen
 * or the target texture, cut down by the camera's rect, and sets the aspect unless one is given.
 * Screen, active texture and scene objects are global, so the fixture resets them around a test.
 */
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Camera;
using engine::CameraClearFlags;
using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Rect;
using engine::Vector3;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// The scene is shut down before as well as after, since a camera left over from another test would
// show up in AllCameras or as the main camera. The two pointers don't own their objects.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::Shutdown();
        engine::Screen::Reset();
        engine::RenderTexture::SetActive(nullptr);
        go = GameObject::Create("Camera");
        camera = go->AddComponent<Camera>();
    }
    void TearDown() override {
        engine::Application::Shutdown();
        engine::Screen::Reset();
    }
    GameObject* go = nullptr;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, PerspectiveViewportPoints) {
    engine::Screen::SetResolution(800, 400, false);
    EXPECT_FLOAT_EQ(camera->Aspect(), 2);
    go->transform()->SetPosition({0, 0, -10});
    // On the forward axis: the centre, at its distance.
    ExpectNear(camera->WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 10});
    // On the upper and right edges of the field of view (60 degrees high, twice as wide).
    const float halfHeight = std::tan(30 * engine::Mathf::Deg2Rad) * 10;
    // The camera stands 10 away, so half the visible height is tan(30°) * 10, about 5.77, and half
    // the width is twice that, about 11.55. Points at those offsets fall exactly on the edges, at
    // 1 and 0.
    ExpectNear(camera->WorldToViewportPoint({0, halfHeight, 0}), {0.5f, 1, 10});
    ExpectNear(camera->WorldToViewportPoint({-2 * halfHeight, 0, 0}), {0, 0.5f, 10});
    // Screen pixels.
    ExpectNear(camera->WorldToScreenPoint({0, halfHeight, 0}), {400, 400, 10});

    // Turned to look along +x: what lies ahead is the centre, +z (left of it) is to the left.
    go->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    go->transform()->SetPosition({0, 0, 0});
    ExpectNear(camera->WorldToViewportPoint({5, 0, 0}), {0.5f, 0.5f, 5});
    EXPECT_LT(camera->WorldToViewportPoint({5, 0, 1}).x, 0.5f);
}

// The tilted, shifted camera makes errors in the order of rotation and translation show up, which
// a camera at the origin would hide.
TEST_F(CameraTest, ViewportRoundTripsAndRays) {
    go->transform()->SetPositionAndRotation({3, 2, 1}, Quaternion::Euler(20, -35, 10));
    for (const bool ortho : {false, true}) {
        SCOPED_TRACE(ortho);
        camera->orthographic = ortho;
        for (const Vector3 v : {Vector3{0.5f, 0.5f, 5}, Vector3{0, 1, 2}, Vector3{0.8f, 0.1f, 40}}) {
            const Vector3 world = camera->ViewportToWorldPoint(v);
            ExpectNear(camera->WorldToViewportPoint(world), v);
            ExpectNear(camera->ScreenToViewportPoint(camera->ViewportToScreenPoint(v)), v);
            const engine::Ray ray = camera->ViewportPointToRay(v);
            // A ray starts on the near plane whatever z the viewport point has: 5, 2 and 40 all
            // give the same depth.
            ExpectNear(camera->WorldToViewportPoint(ray.origin), {v.x, v.y, camera->nearClipPlane});
            EXPECT_NEAR(camera->WorldToViewportPoint(ray.GetPoint(10)).x, v.x, 1e-4f);  // along the ray: the same point
            EXPECT_NEAR(ray.direction.Magnitude(), 1, 1e-5f);
        }
        const engine::Ray centre = camera->ViewportPointToRay({0.5f, 0.5f, 0});
        // The ray through the centre runs straight ahead in both projections.
        ExpectNear(centre.direction, go->transform()->Forward());
    }
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheHeight) {
    engine::Screen::SetResolution(1000, 500, false);
    camera->orthographic = true;
    // A size of 4 shows 8 units from bottom to top, and at an aspect of 2 that makes 16 across. So
    // (-8, -4) is the lower left corner, and distance doesn't change it.
    camera->orthographicSize = 4;
    ExpectNear(camera->WorldToViewportPoint({0, 4, 7}), {0.5f, 1, 7});
    ExpectNear(camera->WorldToViewportPoint({-8, -4, 7}), {0, 0, 7});
    camera->SetAspect(1);
    // With a forced aspect of 1 the half width shrinks to 4, which puts x = 4 on the right edge.
    // Resetting goes back to the 1000 by 500 pixels.
    ExpectNear(camera->WorldToViewportPoint({4, 0, 7}), {1, 0.5f, 7});
    camera->ResetAspect();
    EXPECT_FLOAT_EQ(camera->Aspect(), 2);
}

TEST_F(CameraTest, RectAndTargetSetThePixels) {
    camera->rect = Rect(0.5f, 0, 0.5f, 0.5f);
    EXPECT_EQ(camera->PixelRect(), Rect(540, 0, 540, 960));  // of the headless 1080 x 1920 screen
    ExpectNear(camera->ViewportToScreenPoint({0, 1, 3}), {540, 960, 3});
    engine::RenderTexture target(64, 32, 24);
    camera->targetTexture = &target;
    // The same rect now applies to the 64 x 32 texture, so half of each side is 32 and 16.
    EXPECT_EQ(camera->PixelWidth(), 32);
    EXPECT_EQ(camera->PixelHeight(), 16);
    camera->rect = Rect(-1, -1, 5, 5);  // clamped to the target
    EXPECT_EQ(camera->PixelRect(), Rect(0, 0, 64, 32));
}

TEST_F(CameraTest, RenderOnceIntoATextureAndReadItBack) {
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color{1, 0, 0, 1};
    auto target = std::make_unique<engine::RenderTexture>(8, 4, 24);
    camera->targetTexture = target.get();
    camera->Render();
    EXPECT_TRUE(target->IsCreated());

    auto* previous = engine::RenderTexture::Active();
    // ReadPixels reads from the active render texture, so the target has to be made active first.
    // The former one is put back afterwards because the setting is global.
    engine::RenderTexture::SetActive(target.get());
    camera->targetTexture = nullptr;
    engine::Texture2D picture(8, 4, engine::TextureFormat::RGB24, false);
    picture.ReadPixels(Rect(0, 0, 8, 4), 0, 0);
    picture.Apply();
    engine::RenderTexture::SetActive(previous);
    // The picture holds its own copy, so its pixels must stay red after the target lets go of its
    // own.
    target->Release();
    EXPECT_EQ(picture.GetPixel(0, 0), Color::Red());
    EXPECT_EQ(picture.GetPixel(7, 3), Color::Red());
    EXPECT_EQ(picture.Version(), 1u);

    // Depth-only cameras leave the target as it is.
    camera->targetTexture = target.get();
    camera->clearFlags = CameraClearFlags::Depth;
    camera->Render();
    // The release dropped the red pixels, and the background colour is still red. Zeros here show
    // that the camera didn't paint it.
    EXPECT_EQ(target->Pixels()[0], (engine::Color32{0, 0, 0, 0}));

    target.reset();  // a freed target leaves the camera drawing to the screen
    EXPECT_EQ(camera->targetTexture, nullptr);
    camera->Render();
}

TEST_F(CameraTest, MainIsTheFirstRunningCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    auto* other = GameObject::Create("Other")->AddComponent<Camera>();
    go->tag = "MainCamera";
    EXPECT_EQ(Camera::Main(), camera);
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{camera, other}));
    // A disabled camera doesn't count even with the tag, and the other one has no tag yet, so
    // there is no main camera.
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    other->gameObject()->tag = "MainCamera";
    EXPECT_EQ(Camera::Main(), other);
    // The immediate form is needed, as the next line expects the camera to be gone within the same
    // frame.
    engine::Object::DestroyImmediate(other->gameObject());
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
