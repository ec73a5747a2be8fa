/*
 * Builds a small camera rig without the game and checks where the world camera ends up. The
 * manager selects a state, the state names a virtual camera, and the world camera takes its pose,
 * field of view and fog from there: at once for a cut, over the following frames for a smooth
 * state. A test therefore sets up the virtual camera, calls SetCameraState, runs frames where
 * movement is expected and reads back the results. The application and the fog settings are
 * global, so each test begins by shutting down the one and resetting the other.
 */
#include "presentation/camera/CameraManager.h"
#include "presentation/camera/GameCamera.h"
#include "presentation/camera/VirtualCamera.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// A power of two, exact in binary, so frame times add up without rounding: 64 frames are one
// second.
constexpr float DT = 1.0f / 64.0f;

// A rig as the game scene has it: a manager with a shaker, a world camera, and a virtual camera
// per state (the defaults), built inactive so that the fields are in place before it wakes.
class CameraRigTest : public ::testing::Test {
protected:
    // The order matters: global state first, then the inactive rig and its references, then the
    // states' cameras, and the activation last.
    void SetUp() override {
        engine::Application::Shutdown();
        // Set before the rig wakes, because the world camera takes the fog's end, 200, as its
        // first far clip plane.
        engine::RenderSettings::fogStartDistance = 10;
        engine::RenderSettings::fogEndDistance = 200;
        root = GameObject::Create("Rig");
        root->SetActive(false);
        manager = root->AddComponent<CameraManager>();
        manager->shaker = engine::Ref<CameraShaker>(root->AddComponent<CameraShaker>());
        GameObject* cameraObject = GameObject::Create("WorldCamera");
        // Parented before its components are added, so that the camera sleeps under the inactive
        // root and wakes together with the manager.
        cameraObject->transform()->SetParent(root->transform());
        view = cameraObject->AddComponent<engine::Camera>();
        view->fieldOfView = 60;
        world = cameraObject->AddComponent<GameCamera>();
        manager->worldCamera = engine::Ref<GameCamera>(world);
        menu = Virtual("Menu", {0, 5, -20});
        play = Virtual("Play", {10, 0, 0});
        manager->defaultCameras.mainMenu = engine::Ref<VirtualCamera>(menu);
        manager->defaultCameras.gameplay = engine::Ref<VirtualCamera>(play);
        // Hands the default cameras to the states. Gameplay is then made smooth, while the menu
        // state keeps its own transition, which is a cut.
        world->CameraStates().SetVirtualCameras(manager->defaultCameras);
        world->CameraStates().gameplay.transition = CameraTransitionType::Smooth;
        root->SetActive(true);
    }
    void TearDown() override { engine::Application::Shutdown(); }

    // Makes a virtual camera outside the rig's hierarchy. The fog range of 50 to 65 is the base
    // for the numbers in the fog test.
    VirtualCamera* Virtual(const char* name, Vector3 position) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition(position);
        auto* camera = object->AddComponent<VirtualCamera>();
        camera->fog = {50, 65};
        return camera;
    }
    static void Frames(int count) { engine::Application::RunHeadless(count, DT); }
    Vector3 Position() const { return world->transform()->Position(); }

    GameObject* root = nullptr;
    CameraManager* manager = nullptr;
    GameCamera* world = nullptr;
    engine::Camera* view = nullptr;
    VirtualCamera* menu = nullptr;
    VirtualCamera* play = nullptr;
};

}  // namespace

TEST_F(CameraRigTest, ACutSnapsAtOnceAndASmoothStateConvergesOverTheFrames) {
    ASSERT_EQ(CameraManager::I(), manager);
    EXPECT_EQ(view->farClipPlane, 200) << "the scene's fog end is the first far clip plane";
    // Turned before the state change, because a cut takes the pose as it is at that moment.
    menu->transform()->SetRotation(Quaternion::Euler(10, 20, 0));
    manager->SetCameraState(GameState::MainMenu);
    EXPECT_EQ(Position(), (Vector3{0, 5, -20}));
    EXPECT_LT(Quaternion::Angle(world->transform()->Rotation(), Quaternion::Euler(10, 20, 0)), 1e-3f);
    EXPECT_EQ(view->fieldOfView, 60) << "the field of view is not cut";

    manager->SetCameraState(GameState::Gameplay);
    EXPECT_EQ(Position(), (Vector3{0, 5, -20})) << "a smooth state moves in the following frames";
    // 4 / 64 closes 1/16 of the remaining way each frame. From about 22.9 units, the first frame
    // leaves about 21.5, and after 301 frames the rest is far below the 0.001 allowed.
    play->transitionSpeed = 4;  // Lerp by 4 x dt each frame
    Frames(1);
    const float first = Vector3::Distance(Position(), {10, 0, 0});
    EXPECT_LT(first, Vector3::Distance({0, 5, -20}, {10, 0, 0}));
    Frames(300);
    EXPECT_LT(Vector3::Distance(Position(), {10, 0, 0}), 1e-3f);
    EXPECT_EQ(manager->WorldCameraPosition(), Position()) << "the rig keeps the pose of the last late update";
}

// Runs the same trip with each way of moving and checks the first frame and the arrival, for the
// position as well as the overridden field of view.
TEST_F(CameraRigTest, EveryMoveTypeDrivesTheOverriddenFieldOfViewAndThePoseToTheTarget) {
    struct Case {
        CameraMoveType type;
        float speed;
    };
    // Each type has a speed with which the 401 frames of a round, about 6.3 s, are enough to
    // arrive.
    for (const Case c : {Case{CameraMoveType::Lerp, 3}, Case{CameraMoveType::Slerp, 3}, Case{CameraMoveType::MoveTowards, 40},
                         Case{CameraMoveType::SmoothDamp, 20}, Case{CameraMoveType::Fixed, 1}}) {
        // Adds the move type to a failure's message, since the cases share the same lines.
        SCOPED_TRACE(static_cast<int>(c.type));
        // Both start values are restored each round; otherwise the second type would begin at the
        // target and prove nothing.
        world->transform()->SetPosition({0, 0, -30});
        view->fieldOfView = 60;
        play->moveType = c.type;
        play->transitionSpeed = c.speed;
        // The override aims at 20 in place of the virtual camera's own field of view.
        world->OverrideFOV = {20, true};
        manager->SetCameraState(GameState::Gameplay);
        Frames(1);
        // Only Fixed arrives in a single frame. The others must still be above 20, which shows
        // that they approach it gradually.
        if (c.type == CameraMoveType::Fixed) EXPECT_EQ(view->fieldOfView, 20);
        else EXPECT_GT(view->fieldOfView, 20);
        Frames(400);
        EXPECT_NEAR(view->fieldOfView, 20, 1e-2f);
        EXPECT_LT(Vector3::Distance(Position(), {10, 0, 0}), 1e-2f);
    }
}

// Fog is written only while the current range differs from the virtual camera's own, so the test
// first looks for no write and then for a write on every frame.
TEST_F(CameraRigTest, FogFollowsTheMultiplierAndStaysUntouchedAtTheVirtualCamerasRange) {
    play->moveType = CameraMoveType::Fixed;
    manager->SetCameraState(GameState::Gameplay);
    // These three values occur nowhere else in the rig and are set after the state change, so a
    // write during the next frames would show.
    view->farClipPlane = 123;
    engine::RenderSettings::fogStartDistance = 1;
    engine::RenderSettings::fogEndDistance = 2;
    Frames(2);
    EXPECT_EQ(world->CurrentFogMin(), 50);
    EXPECT_EQ(world->CurrentFogMax(), 65);
    EXPECT_EQ(engine::RenderSettings::fogEndDistance, 2) << "at the range itself no fog is applied";
    EXPECT_EQ(view->farClipPlane, 123) << "and the far clip plane keeps its last value";

    play->moveType = CameraMoveType::Lerp;
    play->transitionSpeed = 5;
    // Scales the range of 50 to 65 to 60 to 78. The range now differs from the virtual camera's
    // own, so the fog and the far clip plane are written again.
    world->FogDistanceMultiplier = 1.2f;
    Frames(400);
    EXPECT_NEAR(engine::RenderSettings::fogStartDistance, 60, 1e-3f);
    EXPECT_NEAR(engine::RenderSettings::fogEndDistance, 78, 1e-3f);
    EXPECT_NEAR(view->farClipPlane, 78, 1e-3f);
    // Spoils the value after the range has settled; a single frame must bring it back.
    engine::RenderSettings::fogEndDistance = 0;
    Frames(1);
    EXPECT_NEAR(engine::RenderSettings::fogEndDistance, 78, 1e-3f) << "78 differs from 65: applied every tick";
}

// Checks how a virtual camera works out its target pose from what it follows, what it looks at and
// its offsets, without running a frame.
TEST_F(CameraRigTest, TargetsCountTheFollowTwiceAndALookAtOnTheSpotKeepsTheOwnRotation) {
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition({1, 2, 3});
    target->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    play->SetFollow(target->transform());
    play->offset = {0, 1, 0};
    play->localOffset = {0, 0, 2};  // turned by the target: +x in the world
    // The followed position counts twice, giving (2, 4, 6). The world offset adds 1 to y, and the
    // local offset of 2 along z, turned by 90 degrees, adds 2 to x, which makes (4, 5, 6).
    EXPECT_EQ(play->GetTargetPosition(), (Vector3{1 + 1 + 2, 2 + 2 + 1, 3 + 3}));

    play->transform()->SetRotation(Quaternion::Euler(5, 0, 0));
    play->rotationOffset = {0, 0, 30};
    GameObject* spot = GameObject::Create("Spot");
    // Put exactly where the camera will be, so the direction to look in has no length and yields
    // no rotation.
    spot->transform()->SetPosition(play->GetTargetPosition());
    play->SetLookAt(spot->transform());
    EXPECT_LT(Quaternion::Angle(play->GetTargetRotation(), Quaternion::Euler(5, 0, 0)), 1e-3f)
        << "no rotation offset either";

    // Ten units straight ahead along z, so the look itself has neither pitch nor yaw, and a pitch
    // of 5 can only come from the camera's own rotation.
    spot->transform()->SetPosition(play->GetTargetPosition() + Vector3{0, 0, 10});
    play->lookRotationX = false;  // pitch stays the own 5 degrees
    // The roll offset is applied on the right of the look rotation. Multiplying by its inverse on
    // the same side removes it, so pitch and yaw can be read alone.
    const Vector3 euler = (play->GetTargetRotation() * Quaternion::Inverse(Quaternion::Euler(0, 0, 30))).EulerAngles();
    EXPECT_NEAR(euler.x, 5, 1e-2f);
    EXPECT_NEAR(euler.y, 0, 1e-2f);
}

// A level may replace the camera of some states. When such a camera is destroyed, the state names
// the default again, but the world camera goes there only when a state is next set.
TEST_F(CameraRigTest, ADestroyedLevelCameraLeavesItsStateToTheDefaultAtTheNextChange) {
    VirtualCamera* level = Virtual("LevelPlay", {0, 0, 50});
    VirtualCameras levelCameras;
    levelCameras.gameplay = engine::Ref<VirtualCamera>(level);
    world->CameraStates().SetVirtualCameras(levelCameras);
    EXPECT_EQ(world->CameraStates().mainMenu.camera.Get(), menu) << "a state without a level camera keeps its own";
    // With a cut, the position can be read right after the change, without running frames.
    world->CameraStates().gameplay.transition = CameraTransitionType::Cut;
    manager->SetCameraState(GameState::Gameplay);
    EXPECT_EQ(Position(), (Vector3{0, 0, 50}));

    engine::Object::DestroyImmediate(level->gameObject());
    EXPECT_EQ(world->CameraStates().gameplay.camera.Get(), play);
    Frames(2);
    EXPECT_EQ(Position(), (Vector3{0, 0, 50})) << "the camera stands still until the next state change";
    // Setting the same state once more is enough to move the camera; it need not be a different
    // one.
    manager->SetCameraState(GameState::Gameplay);
    EXPECT_EQ(Position(), (Vector3{10, 0, 0}));
}

TEST_F(CameraRigTest, AWorldCameraWithoutCameraOrStateIsReported) {
    engine::LogCapture log;
    // 9 is not a state the rig knows, so it is reported as Unknown, as a plain log entry and not
    // as an error.
    manager->SetCameraState(static_cast<GameState>(9));
    EXPECT_TRUE(log.Contains("Camera state not found (Unknown) on Game Camera (WorldCamera)", engine::LogType::Log));

    GameObject* bare = GameObject::Create("Bare");
    auto* lone = bare->AddComponent<GameCamera>();
    // Called by hand, because this camera is not the manager's worldCamera. Finding no Camera on
    // its object, it logs an error and disables itself.
    lone->Initialize(manager);
    EXPECT_TRUE(log.Contains("Please assign a Camera to Game Camera (Bare)", engine::LogType::Error));
    EXPECT_FALSE(lone->Enabled());
}
