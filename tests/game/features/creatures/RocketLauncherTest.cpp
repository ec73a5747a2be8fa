// The rocket launch on the test planet: the guard on the first level, the walk along the way
// points, the closing doors, the vanished body and the launch event.
#include "SetPieceTest.h"

#include "core/save/Save.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "features/creatures/RocketLauncher.h"

namespace setpiece {
namespace {

using engine::Vector3;

// The player starts on tile 0 and the way points lie over tiles 1 and 2, so the walk has a known
// order. The controls hook writes to a flag that starts true, so false shows that the launch took
// them away.
class RocketLauncherTest : public SetPieceTest {
protected:
    void SetUp() override {
        SetPieceTest::SetUp();
        player = SpawnLevelPlayer(0);
        engine::GameObject* object = Child("Rocket", planet.root);
        rocket = object->AddComponent<RocketLauncher>();
        rocket->rocketAnimator = AnimatorOn(object);
        rocket->mainObject = object;
        rocket->ladderCollider = Child("Ladder", object)->AddComponent<engine::BoxCollider>();
        // Not handed to the rocket, unlike the ladder's collider, so the launch has to find it
        // among the rocket's children to switch it off.
        hull = Child("Hull", object)->AddComponent<engine::SphereCollider>();
        rocket->indicatorObject = Child("Indicator", object);
        for (const int tile : {1, 2}) {
            engine::GameObject* point = Child("WayPoint", object);
            point->transform()->SetPosition(Above(TileDirection(tile), 0.1f));
            rocket->wayPoints.emplace_back(point->transform());
        }
        WorldServices::Hooks hooks;
        hooks.toggleControls = [this](bool enable) { controls = enable; };
        WorldServices::SetHooks(hooks);
    }

    Player* player = nullptr;
    RocketLauncher* rocket = nullptr;
    engine::SphereCollider* hull = nullptr;
    bool controls = true;
};

TEST_F(RocketLauncherTest, OnLaterLevelsTheLaunchIsIgnored) {
    // The other test leaves the level at its default. Here index 1 is past the first level, so the
    // call must leave the indicator and the controls as they were.
    Save::GameData().currentLevel = 1;
    rocket->MovePlayer();
    EXPECT_FALSE(rocket->Started());
    EXPECT_TRUE(rocket->indicatorObject->ActiveSelf());
    EXPECT_TRUE(controls);
}

TEST_F(RocketLauncherTest, ThePlayerWalksAboardTheDoorsCloseAndTheLaunchFiresOnce) {
    Step(8);
    int launches = 0;
    auto listener = rocket->onLaunchEvent.Subscribe([&] { ++launches; });
    engine::Transform* framed = nullptr;
    // Set in the test body because SetUp replaces the whole service set. Teardown replaces it
    // again, so this reference to a local is not kept for the next test.
    CreatureServices::I().setupRocketCamera = [&](engine::Transform* target) { framed = target; };
    rocket->MovePlayer();
    // A second request during the walk must not start another launch; the count at the end is
    // still 1.
    rocket->MovePlayer();
    EXPECT_TRUE(rocket->Started());
    EXPECT_FALSE(rocket->indicatorObject->ActiveSelf());
    EXPECT_FALSE(controls);
    EXPECT_TRUE(rocket->ladderCollider->Enabled());
    EXPECT_FALSE(hull->Enabled());
    RunUntil(engine::Time::Time() + 0.55f);
    EXPECT_EQ(framed, player->Skin()->transform());
    // The walk reaches each point in turn (and then coasts on while the doors wait).
    int frames = 0;
    // Keeps the smallest distance seen to each point. The player moves on after the first point,
    // so the final position alone could not show that it was reached.
    float nearestFirst = 1e9f, nearestLast = 1e9f;
    // The limit of 600 steps ends the loop if the doors never close, and the assertion after it
    // then fails the test.
    while (!Trigger(rocket->rocketAnimator.Get(), AnimHash::CLOSE) && frames < 600) {
        Step();
        ++frames;
        const Vector3 at = player->GetRigidbody()->Position();
        nearestFirst = std::min(nearestFirst, (at - rocket->wayPoints[0]->Position()).Magnitude());
        nearestLast = std::min(nearestLast, (at - rocket->wayPoints[1]->Position()).Magnitude());
    }
    ASSERT_LT(frames, 600);
    // Positions are sampled once a step, so the closest sample may lie slightly outside the target
    // distance; 0.1 allows for that.
    EXPECT_LE(nearestFirst, RocketLauncher::TARGET_DISTANCE + 0.1f);
    EXPECT_LE(nearestLast, RocketLauncher::TARGET_DISTANCE + 0.1f);
    // When the doors begin to close the body is still shown and nothing has launched. Both change
    // within the next 0.75 seconds.
    EXPECT_TRUE(player->Skin()->gameObject()->ActiveSelf());
    EXPECT_EQ(launches, 0);
    RunUntil(engine::Time::Time() + 0.75f);
    EXPECT_FALSE(player->Skin()->gameObject()->ActiveSelf());
    EXPECT_EQ(launches, 1);
}

}  // namespace
}  // namespace setpiece
