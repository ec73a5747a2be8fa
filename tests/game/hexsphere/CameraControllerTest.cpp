// The demo's orbit camera: zoom limits under a held wheel, orbit steps per frame, the turn toward
// a new target and the swing to a point of the sphere.

#include "HexsphereFixture.h"

#include "hexsphere/CameraController.h"

#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hexspheretest {
namespace {

using engine::InputEvent;
using engine::Vector3;

// Puts a camera and its controller on one object at (0, 0, -10), with a separate target object,
// and feeds input from a script instead of a device. The raw pointers refer to engine objects that
// the fixture does not delete.
class CameraControllerTest : public HexsphereTest {
protected:
    void SetUp() override {
        // The base shuts the engine down, so it must run before the input source and the objects
        // are set up.
        HexsphereTest::SetUp();
        engine::Input::SetSource(&input);
        engine::Input::Install();
        auto* go = engine::GameObject::Create("Camera");
        camera = go->AddComponent<engine::Camera>();
        go->transform()->SetPosition({0, 0, -10});
        center = engine::GameObject::Create("Centre")->transform();
        controller = go->AddComponent<CameraController>();
        controller->target = center;
        Step();
    }
    void TearDown() override {
        // The scripted source is a member of the fixture and dies with it, so the static Input
        // must let go of it first.
        engine::Input::SetSource(nullptr);
        HexsphereTest::TearDown();
    }
    engine::ScriptedInputSource input;
    engine::Camera* camera = nullptr;
    engine::Transform* center = nullptr;
    CameraController* controller = nullptr;
};

TEST_F(CameraControllerTest, HeldWheelKeepsTheZoomWithinItsLimits) {
    struct Case {
        float notches;
        float fieldOfView, orthographicSize;
    };
    // Forward: down to 5 degrees and 1.5; backward: never to 180 degrees.
    const Case cases[] = {{1, 5, 1.5f}, {-1, 179, 41.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notches);
        // One notch a frame for 40 frames. The cases share the camera, so the second starts from
        // the limits reached by the first: 1.5 plus 40 notches back gives the orthographic size
        // 41.5.
        for (int frame = 0; frame < 40; ++frame) {
            input.Push(InputEvent::Wheel(c.notches));
            Step();
            // Checked in every frame, so overshooting a limit and coming back later would still
            // fail.
            ASSERT_GE(camera->fieldOfView, 5);
            ASSERT_LT(camera->fieldOfView, 180);
            ASSERT_GE(camera->orthographicSize, 1.5f);
        }
        EXPECT_FLOAT_EQ(camera->fieldOfView, c.fieldOfView);
        EXPECT_FLOAT_EQ(camera->orthographicSize, c.orthographicSize);
    }
}

TEST_F(CameraControllerTest, OrbitTurnsAboutTheTargetByTheRotateSpeedEachFrame) {
    struct Case {
        engine::KeyCode key;
        bool invert;
        Vector3 towards;  // where the camera swings first
    };
    const Case cases[] = {
        {engine::KeyCode::RightArrow, false, {-1, 0, 0}},
        {engine::KeyCode::RightArrow, true, {1, 0, 0}},
        {engine::KeyCode::LeftArrow, false, {1, 0, 0}},
        {engine::KeyCode::UpArrow, false, {0, -1, 0}},
        {engine::KeyCode::DownArrow, false, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        // Each case starts from the same pose, since the angle is measured from (0, 0, -10) and
        // the previous case left the camera turned.
        camera->transform()->SetPosition({0, 0, -10});
        camera->transform()->LookAt(Vector3::Zero());
        controller->invertHoriz = controller->invertVertical = c.invert;
        controller->rotateSpeed = 2;
        input.Push(InputEvent::KeyDown(c.key));
        Step(10);
        input.Push(InputEvent::KeyUp(c.key));
        Step(30);  // the axis falls back to 0
        const Vector3 at = camera->transform()->Position();
        // The orbit must keep its radius of 10; steps along the tangent alone would drift outward.
        EXPECT_NEAR(at.Magnitude(), 10, 1e-3f);
        EXPECT_GT(Vector3::Dot(at, c.towards), 0);
        // One step a frame while the axis is off 0, whatever the frame time.
        const float degrees = Vector3::Angle(at, {0, 0, -10});
        // The remainder is signed and taken to the nearest multiple of 2, so 23.999 gives about
        // -0.001 and passes; fmod would give 1.999.
        EXPECT_NEAR(std::remainder(degrees, 2.0f), 0, 1e-2f) << degrees;
        // Ten held frames of 2 degrees make at least 20; the frames in which the axis falls back
        // may add more.
        EXPECT_GE(degrees, 20);
    }
}

TEST_F(CameraControllerTest, NewTargetTurnsTheCameraOntoItAndZoomsIn) {
    auto* other = engine::GameObject::Create("Other")->transform();
    other->SetPosition({5, 0, 0});
    controller->transitionSpeed = 2;
    const float before = camera->fieldOfView;
    controller->setTarget(other);
    EXPECT_TRUE(controller->changingTarget);
    // 40 frames of 0.02 s are 0.8 s, enough at this speed for the turn to end and clear
    // changingTarget.
    Step(40);
    EXPECT_FALSE(controller->changingTarget);
    EXPECT_EQ(controller->prevTarget.Get(), other);
    // A dot product above 0.999 allows about 2.5 degrees between the view direction and the line
    // to the target.
    EXPECT_GT(Vector3::Dot(camera->transform()->Forward(), (other->Position() - camera->transform()->Position()).Normalized()), 0.999f);
    EXPECT_LT(camera->fieldOfView, before);
    // Back to the origin: zoomed out again, at distance 15.
    controller->setTarget(center);
    Step(40);
    EXPECT_FALSE(controller->changingTarget);
    // The return does not restore the starting distance of 10 but ends at the controller's own
    // viewing distance for the origin.
    EXPECT_NEAR(camera->transform()->Position().Magnitude(), CameraController::ORIGIN_VIEW_DISTANCE, 1e-3f);
    EXPECT_GT(camera->fieldOfView, before - 0.01f);
}

TEST_F(CameraControllerTest, SwingsAroundTheOriginToLookDownOnAPoint) {
    controller->transitionSpeed = 2;
    const Vector3 point{0, 3, 0};
    controller->moveToPointOnSphere(point);
    // The camera is at (0, 0, -10) and the point lies straight up, a quarter turn as seen from the
    // origin.
    EXPECT_NEAR(controller->targetAngle, 90, 1e-3f);
    int frames = 0;
    // The cap of 200 frames keeps a swing that never ends from hanging the run; the check after
    // the loop then fails instead.
    while (controller->movingToPoint && frames < 200) {
        Step();
        ++frames;
    }
    EXPECT_FALSE(controller->movingToPoint);
    const Vector3 at = camera->transform()->Position();
    // Only the direction comes from the point: the camera keeps its distance of 10 rather than
    // moving to the point's 3.
    EXPECT_NEAR(at.Magnitude(), 10, 1e-3f);
    EXPECT_NEAR(Vector3::Angle(at, point), 0, 1.0f);
    EXPECT_GT(Vector3::Dot(camera->transform()->Forward(), -at.Normalized()), 0.999f);
}

}  // namespace
}  // namespace hexspheretest
