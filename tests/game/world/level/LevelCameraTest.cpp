// The level's side of the camera: its virtual cameras handed to the rig, the gameplay camera's
// offset and rotation blended by the player's input, the fog multiplier, and the camera pivot
// turned by the level's camera type.
#include "LevelTestSupport.h"

#include "engine/assets/DataAsset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "presentation/camera/CameraManager.h"
#include "presentation/camera/GameCamera.h"
#include "presentation/camera/VirtualCamera.h"
#include "world/level/Planet.h"
#include "world/pawns/MovementData.h"
#include "world/pawns/PawnData.h"

#include <cmath>

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// The player as the camera reads it: a movement data, an input and a move velocity set by the test.
class CameraPlayer : public worldtest::Recorder, public ILevelPlayer {
public:
    const MovementData* movementData = nullptr;
    Vector3 input = Vector3::Zero();
    Vector3 velocity = Vector3::Zero();
    bool carried = false;

    void SetData(PawnData*) override {}
    const MovementData* CameraMovementData() const override { return movementData; }
    Vector3 InputDirection() const override { return input; }
    Vector3 MoveVelocity() const override { return velocity; }
    bool Carried() const override { return carried; }
};

float Angle(Quaternion a, Quaternion b) { return Quaternion::Angle(a, b); }

class LevelCameraTest : public worldtest::WorldTest {
protected:
    static constexpr float RADIUS = 25;

    void SetUp() override {
        WorldTest::SetUp();
        AssetManager::Shutdown();
        movement = engine::DataAsset::CreateInstance<MovementData>();
        movement->cameraOrientationDown = Orientation({0, 9, -7}, Vector3{42, -10, 0}, Vector3::One());
        movement->cameraOrientationUp = Orientation({2, 12, -9}, Vector3{48, 10, 0}, Vector3::One());
        movement->cameraOffsetSpeed = 2;
        movement->fogDistanceMultiplier = 0.8f;
        worldtest::InstallPlayerTemplate<CameraPlayer>("CameraPlayer");
    }
    void TearDown() override {
        AssetManager::Shutdown();
        WorldTest::TearDown();
    }

    // A rig whose default cameras are all `fallback`.
    void MakeRig() {
        GameObject* root = GameObject::Create("Rig");
        root->SetActive(false);
        rig = root->AddComponent<CameraManager>();
        rig->shaker = engine::Ref<CameraShaker>(root->AddComponent<CameraShaker>());
        GameObject* cameraObject = GameObject::Create("WorldCamera", root->transform());
        cameraObject->AddComponent<engine::Camera>();
        world = cameraObject->AddComponent<GameCamera>();
        rig->worldCamera = engine::Ref<GameCamera>(world);
        fallback = GameObject::Create("Default")->AddComponent<VirtualCamera>();
        for (auto* slot : {&rig->defaultCameras.mainMenu, &rig->defaultCameras.gameplay, &rig->defaultCameras.gameOver,
                           &rig->defaultCameras.levelComplete})
            *slot = engine::Ref<VirtualCamera>(fallback);
        world->CameraStates().SetVirtualCameras(rig->defaultCameras);
        root->SetActive(true);
    }

    // A level on a planet of RADIUS with a camera pivot; with `cameras`, a main menu and a
    // gameplay virtual camera under the pivot (no game over or level complete camera).
    void MakeLevel(bool cameras, Level::LevelCameraType type = Level::LevelCameraType::Correcting) {
        GameObject* root = GameObject::Create("Level");
        level = root->AddComponent<Level>();
        level->levelCameraType = type;
        auto* body = GameObject::Create("Planet", root->transform())->AddComponent<Planet>();
        body->radius = RADIUS;
        level->planet = body;
        pivot = GameObject::Create("CameraPivot", root->transform())->transform();
        level->cameraPivot = engine::Ref<engine::Transform>(pivot);
        if (cameras) {
            menu = GameObject::Create("MenuCamera", pivot)->AddComponent<VirtualCamera>();
            gameplay = GameObject::Create("GameplayCamera", pivot)->AddComponent<VirtualCamera>();
            level->levelCameras.mainMenu = engine::Ref<VirtualCamera>(menu);
            level->levelCameras.gameplay = engine::Ref<VirtualCamera>(gameplay);
        }
        level->Initialize(0, nullptr, true);
        player = level->Player<CameraPlayer>();
        ASSERT_NE(player, nullptr);
        player->movementData = movement;
    }

    Vector3 CameraPosition() const { return gameplay->transform()->LocalPosition(); }

    MovementData* movement = nullptr;
    CameraManager* rig = nullptr;
    GameCamera* world = nullptr;
    VirtualCamera* fallback = nullptr;
    Level* level = nullptr;
    engine::Transform* pivot = nullptr;
    VirtualCamera* menu = nullptr;
    VirtualCamera* gameplay = nullptr;
    CameraPlayer* player = nullptr;
};

}  // namespace

TEST_F(LevelCameraTest, TheLevelsCamerasReplaceTheRigsDefaultsWhereItHasThemAndTheFogFollowsTheMovement) {
    MakeRig();
    MakeLevel(true);
    CameraStates& states = world->CameraStates();
    EXPECT_EQ(states.GetCameraState(GameState::MainMenu)->camera.Get(), menu);
    EXPECT_EQ(states.GetCameraState(GameState::Gameplay)->camera.Get(), gameplay);
    EXPECT_EQ(states.GetCameraState(GameState::GameOver)->camera.Get(), fallback);
    EXPECT_EQ(states.GetCameraState(GameState::LevelComplete)->camera.Get(), fallback);
    EXPECT_EQ(level->GameplayCamera(), gameplay);

    EXPECT_EQ(world->FogDistanceMultiplier, 1);
    Step();
    EXPECT_FLOAT_EQ(world->FogDistanceMultiplier, 0.8f);
}

// Held input drives both blend factors toward (input + 1) / 2; the horizontal one blends x and
// the yaw, the vertical one y, z and the pitch; the custom offset adds to the "up" end of x and y.
TEST_F(LevelCameraTest, TheGameplayCameraBlendsBetweenTheDownAndUpOrientationsByTheHeldInput) {
    struct Case {
        const char* what;
        Vector3 input;
        Vector3 custom;
        float t;  // both blend factors at rest
        Vector3 position;
        Vector3 angles;
    };
    const Case cases[] = {
        {"held right and up", {1, 0, 1}, {0.5f, -1, 7}, 1, {2.5f, 11 + RADIUS, -9}, {48, 10, 0}},
        {"no input", {0, 0, 0}, {0, 0, 0}, 0.5f, {1, 10.5f + RADIUS, -8}, {45, 0, 0}},
        {"held left and down", {-1, 0, -1}, {0, 0, 0}, 0, {0, 9 + RADIUS, -7}, {42, -10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeLevel(true);
        player->input = c.input;
        level->CustomCameraOffset = c.custom;
        Step();
        // One frame moves the factors from 0 by k = speed * dt toward their goal.
        const float k = movement->cameraOffsetSpeed * DT;
        EXPECT_NEAR(level->CameraOffsetTimeX(), (c.input.x + 1) * 0.5f * k, 1e-6f);
        Step(80);
        EXPECT_NEAR(level->CameraOffsetTimeX(), c.t, 1e-4f);
        EXPECT_NEAR(level->CameraOffsetTimeY(), c.t, 1e-4f);
        EXPECT_LT((CameraPosition() - c.position).Magnitude(), 1e-3f);
        EXPECT_LT(Angle(gameplay->transform()->LocalRotation(), Quaternion::Euler(c.angles)), 0.05f);
        engine::Object::DestroyImmediate(level->gameObject());
    }
}

TEST_F(LevelCameraTest, LockedAndFollowPivotsTakeThePlayersUpAndHeading) {
    const Vector3 up = Vector3{1, 2, 0}.Normalized();
    const Quaternion body = Quaternion::FromToRotation(Vector3::Up(), up) * Quaternion::AngleAxis(30, Vector3::Up());
    struct Case {
        Level::LevelCameraType type;
        Quaternion expected;
    };
    const Case cases[] = {
        {Level::LevelCameraType::Locked, Quaternion::FromToRotation(Vector3::Up(), body * Vector3::Up())},
        {Level::LevelCameraType::Follow, Quaternion::LookRotation(body * Vector3::Forward(), body * Vector3::Up())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        MakeLevel(true, c.type);
        pivot->SetRotation(Quaternion::Euler(0, 90, 0));
        player->transform()->SetRotation(body);
        player->velocity = {1, 0, 0};
        Step();
        EXPECT_LT(Angle(pivot->Rotation(), c.expected), 0.05f);
        engine::Object::DestroyImmediate(level->gameObject());
    }
}

// While the player stands the pivot eases toward the frame given by the player's up alone and
// remembers the angle that leaves from the player's heading; once the player moves, the pivot
// snaps to the heading turned by that angle.
TEST_F(LevelCameraTest, TheCorrectingPivotEasesWhileThePlayerStandsAndSnapsToTheHeadingWhenItMoves) {
    MakeLevel(true);
    const Vector3 up = Vector3{0, 1, 1}.Normalized();
    const Quaternion body = Quaternion::FromToRotation(Vector3::Up(), up) * Quaternion::AngleAxis(70, Vector3::Up());
    player->transform()->SetRotation(body);
    const Quaternion target = Quaternion::FromToRotation(Vector3::Up(), up);
    pivot->SetRotation(Quaternion::Identity());

    float previous = Angle(pivot->Rotation(), target);
    for (int frame = 0; frame < 3; ++frame) {
        Step();
        const float now = Angle(pivot->Rotation(), target);
        EXPECT_NEAR(now, previous * (1 - DT), 0.05f) << "each frame slerps by the frame's delta time";
        previous = now;
    }
    Step(120);
    EXPECT_LT(Angle(pivot->Rotation(), target), 0.05f);
    const Vector3 forward = body * Vector3::Forward();
    const float offset = Vector3::SignedAngle(forward, pivot->Forward(), up);
    EXPECT_NEAR(level->CameraRotationOffset(), offset, 0.05f);
    EXPECT_NEAR(std::abs(offset), 70, 0.1f);

    // Starting to move on the same heading leaves the pivot where it stood.
    const Quaternion standing = pivot->Rotation();
    player->velocity = {0, 0, 3};
    Step();
    EXPECT_LT(Angle(pivot->Rotation(), standing), 0.05f);

    // Moving, turned a further 40 degrees: the pivot is at the new heading turned by the offset.
    const Quaternion turned = Quaternion::AngleAxis(40, up) * body;
    player->transform()->SetRotation(turned);
    Step();
    const Quaternion expected =
        Quaternion::AngleAxis(offset, up) * Quaternion::LookRotation(turned * Vector3::Forward(), up);
    EXPECT_LT(Angle(pivot->Rotation(), expected), 0.05f);
    EXPECT_NEAR(level->CameraRotationOffset(), offset, 1e-4f) << "the angle is kept while moving";
}

// A player carried by a raft or a ship, with no move request of its own, is followed at once
// like one that walks, not eased toward.
TEST_F(LevelCameraTest, TheCorrectingPivotFollowsACarriedPlayerAtOnce) {
    MakeLevel(true);
    pivot->SetRotation(Quaternion::Identity());
    Step();  // standing: the offset from the heading is taken
    const float offset = level->CameraRotationOffset();
    player->carried = true;
    const Vector3 up = Vector3{1, 1, 0}.Normalized();
    const Quaternion carriedTo = Quaternion::FromToRotation(Vector3::Up(), up);
    player->transform()->SetRotation(carriedTo);
    Step();
    const Quaternion expected = Quaternion::AngleAxis(offset, up) * Quaternion::LookRotation(carriedTo * Vector3::Forward(), up);
    EXPECT_LT(Angle(pivot->Rotation(), expected), 0.05f);
}

TEST_F(LevelCameraTest, ALevelWithoutAGameplayCameraInitialisesAndRunsWithTheRigsDefaults) {
    MakeRig();
    MakeLevel(false);
    pivot->SetRotation(Quaternion::Euler(0, 30, 0));
    player->input = {1, 0, 1};
    Step(3);
    EXPECT_EQ(level->GameplayCamera(), nullptr);
    EXPECT_EQ(world->CameraStates().GetCameraState(GameState::Gameplay)->camera.Get(), fallback);
    EXPECT_EQ(level->CameraOffsetTimeX(), 0);
    EXPECT_EQ(world->FogDistanceMultiplier, 1);
    EXPECT_LT(Angle(pivot->Rotation(), Quaternion::Euler(0, 30, 0)), 1e-3f) << "the pivot is left alone";
}

// A reloaded level hands over its cameras before the old level goes: destroying the old one must
// not put the rig's defaults back over the new level's cameras; destroying the new one does.
TEST_F(LevelCameraTest, DestroyingAnOldLevelKeepsTheCamerasOfTheLevelThatReplacedIt) {
    MakeRig();
    MakeLevel(true);
    Level* old = level;
    MakeLevel(true);
    engine::Object::DestroyImmediate(old->gameObject());
    EXPECT_EQ(world->CameraStates().GetCameraState(GameState::Gameplay)->camera.Get(), gameplay);
    EXPECT_EQ(world->CameraStates().GetCameraState(GameState::MainMenu)->camera.Get(), menu);
    engine::Object::DestroyImmediate(level->gameObject());
    EXPECT_EQ(world->CameraStates().GetCameraState(GameState::Gameplay)->camera.Get(), fallback);
}
