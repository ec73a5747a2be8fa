// The shark on the test planet: the player's swim timer that calls it, the fins over water and
// land, the bite, and the respawn that sends it away.
#include "SetPieceTest.h"


namespace setpiece {
namespace {

using engine::Vector3;

constexpr int SEA = 30;  // a tile whose neighbourhood is water

// Each test gets a flooded tile and a shark that is built but not yet part of the level. Tests
// that need fins or a swimmer call Spawn first. The last test skips it because it only uses the
// shark as a pointer.
class SharkTest : public SetPieceTest {
protected:
    void SetUp() override {
        SetPieceTest::SetUp();
        SetLayer(TileAt(SEA), pawntest::WATER);
        for (const auto& neighbour : TileAt(SEA)->neighborTiles) SetLayer(neighbour.Get(), pawntest::WATER);
        shark = MakeShark();
        // Kept short so that the first test, which waits 1.1 seconds, passes the delay without a
        // long run.
        planet.level->sharkActivationDelay = 1;
    }

    // The player enters the level before the shark is added and initialized. The fins can be read
    // only after this call.
    void Spawn(int tile) {
        player = SpawnLevelPlayer(tile, 0.5f);
        planet.level->AddLevelElement(shark);
        shark->Initialize(planet.level);
    }
    // The index is not checked, so k must be 0 to 2, matching the three fins the first test
    // asserts after Spawn.
    SharkFin* Fin(int k) const { return shark->Fins()[static_cast<std::size_t>(k)].Get(); }

    Shark* shark = nullptr;
    Player* player = nullptr;
};

TEST_F(SharkTest, ItComesForASwimmerAfterTheDelayAndLeavesWhenTheSwimmerLands) {
    Spawn(SEA);
    ASSERT_EQ(shark->Fins().size(), 3u);
    EXPECT_FALSE(Fin(0)->Enabled());
    // Long enough for the player to count as swimming but shorter than the activation delay, so
    // the shark must still be off.
    Step(16);
    ASSERT_EQ(player->Movement()->GetMovementType(), MovementType::Swimming);
    EXPECT_FALSE(shark->Enabled());
    RunUntil(engine::Time::Time() + 1.1f);
    EXPECT_TRUE(shark->Enabled());
    EXPECT_TRUE(shark->animator->GetBool(AnimHash::APPROACH));
    // It sits at the player's centre with the player's up.
    const engine::Transform* centre = player->Skin()->CenterPoint();
    EXPECT_LT((shark->transform()->Position() - centre->Position()).Magnitude(), 0.05f);
    EXPECT_LT(Vector3::Angle(shark->transform()->Up(), centre->Up()), 1.0f);

    int fades = 0;
    // A fade with true adds 100 and one with false adds 1, so a total of 1 proves exactly one
    // call, with false. The hook is set after the shark has arrived, which keeps any fade at its
    // arrival out of the sum.
    CreatureServices::I().sharkAttackMusicFade = [&](bool enable) { fades += enable ? 100 : 1; };
    // The water turns to land under the player, so the swim ends without moving anyone.
    for (const auto& neighbour : TileAt(SEA)->neighborTiles) SetLayer(neighbour.Get(), pawntest::GROUND);
    SetLayer(TileAt(SEA), pawntest::GROUND);
    Step(12);
    EXPECT_FALSE(shark->Enabled());
    EXPECT_FALSE(shark->animator->GetBool(AnimHash::APPROACH));
    EXPECT_EQ(fades, 1);
}

TEST_F(SharkTest, FinsSwimToTheirPointsAndShowOnlyOverWater) {
    Spawn(SEA);
    // Switches the shark on directly, with no wait for the swim timer.
    shark->Toggle(true, true, false);
    const Vector3 up = shark->transform()->Up();
    // Starting one unit below the surface at their points.
    EXPECT_LT((Fin(0)->transform()->Position() - (shark->sharkFinPoints[0]->Position() - up)).Magnitude(), 1e-3f);
    shark->Toggle(true, true, false);  // no change: nothing
    Step();
    EXPECT_TRUE(Fin(0)->Enabled());
    EXPECT_TRUE(Trigger(Fin(0)->Animator(), AnimHash::APPEAR));
    EXPECT_TRUE(Fin(0)->Animator()->GetBool(AnimHash::VISIBLE));

    // Over land a fin hides as soon as its ray meets ground that is not water.
    SetLayer(TileAt(SEA), pawntest::GROUND);
    for (const auto& neighbour : TileAt(SEA)->neighborTiles) SetLayer(neighbour.Get(), pawntest::GROUND);
    // Without this the player would land and the whole shark could switch off, as in the first
    // test. The fin would then be hidden for that reason and not by its own ray.
    player->Movement()->SetMovementType(MovementType::Swimming, false);  // still swimming for the test
    Step();
    EXPECT_FALSE(Fin(0)->Enabled());
    EXPECT_TRUE(Trigger(Fin(0)->Animator(), AnimHash::DISAPPEAR));
}

// The expected step is speed times the distance capped at 1, times the update time. At distance 3
// the fin covers 0.1 of its speed in 0.1 seconds, and at 0.5 it covers 0.05.
TEST_F(SharkTest, AFinFarFromItsPointMovesAtFullSpeedAndNearerProportionallySlower) {
    Spawn(SEA);
    shark->Toggle(true, true, false);
    SharkFin* fin = Fin(2);
    const Vector3 up = shark->transform()->Up();
    // Aimed at its point already, far and near.
    for (const float distance : {3.0f, 0.5f}) {
        const Vector3 point = shark->sharkFinPoints[2]->Position();
        // Flattened onto the surface and used for both the offset and the heading, so no turn is
        // left to shorten the measured path.
        const Vector3 toward = Vector3::ProjectOnPlane(shark->transform()->Forward(), up).Normalized();
        fin->transform()->SetPositionAndRotation(point - toward * distance, engine::Quaternion::LookRotation(toward, up));
        const Vector3 before = fin->transform()->Position();
        // Called directly with a fixed time, which makes the expected distance exact.
        shark->OnUpdate(0.1f);
        // Only travel along the surface counts; a change of height is left out.
        const Vector3 moved = Vector3::ProjectOnPlane(fin->transform()->Position() - before, up);
        EXPECT_NEAR(moved.Magnitude(), fin->MovementSpeed() * std::min(distance, 1.0f) * 0.1f, 0.02f) << distance;
    }
}

TEST_F(SharkTest, TheBiteTakesTheControlsKillsThePlayerAndOnlyTheRespawnEndsIt) {
    Spawn(SEA);
    bool controls = true;
    WorldServices::Hooks hooks;
    hooks.toggleControls = [&](bool enable) { controls = enable; };
    WorldServices::SetHooks(hooks);
    shark->Toggle(true, true, false);
    shark->Attack();
    // A second call during a running attack must leave that attack as it is.
    shark->Attack();
    EXPECT_TRUE(shark->Attacking());
    EXPECT_FALSE(controls);
    EXPECT_TRUE(shark->sharkBodyAnimator->GetBool(AnimHash::ATTACK));
    // The body animation's events.
    shark->sharkBodyAnimatorEventHandler->CallCustomEvent("Splash");
    EXPECT_EQ(sounds["WaterSplash"], 1);
    // The events are raised by hand, so the test need not play the animation up to the kill.
    shark->sharkBodyAnimatorEventHandler->CallCustomEvent("Kill");
    EXPECT_FALSE(player->Alive());

    shark->Toggle(false, true, false);
    EXPECT_TRUE(shark->Attacking());  // switching off does not end the attack
    // Ends the attack and also clears what a switch-off covers: the shark, its fins and the
    // approach flag.
    shark->Respawn();
    EXPECT_FALSE(shark->Attacking());
    EXPECT_FALSE(shark->Enabled());
    EXPECT_FALSE(Fin(1)->Animator()->GetBool(AnimHash::VISIBLE));
    EXPECT_FALSE(shark->animator->GetBool(AnimHash::APPROACH));

    shark->AppearSound();
    shark->CloseinSound();
    EXPECT_EQ(sounds["SharksAppear0"], 1);
    EXPECT_EQ(sounds["SharksAppear1"], 1);
}

// Both the pointer and the flag must be set. The cases are no shark, a shark with the flag off,
// and both present.
TEST_F(SharkTest, ALevelWithoutASharkNeverCountsItEnabled) {
    planet.level->shark = nullptr;
    EXPECT_FALSE(planet.level->SharkEnabled());
    planet.level->shark = shark;
    planet.level->sharkEnabled = false;
    EXPECT_FALSE(planet.level->SharkEnabled());
    planet.level->sharkEnabled = true;
    EXPECT_TRUE(planet.level->SharkEnabled());
}

}  // namespace
}  // namespace setpiece
