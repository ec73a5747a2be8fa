// Raft movement on the real planet: the ground layer's movement type, the rider's debuffs, death
// ground, the latch, damping and the speed limit, and ground the raft cannot stand on.
#include "RaftTest.h"

namespace setpiece {
namespace {

using engine::Vector3;

// Each test puts one rider on one raft through the real spawner, changes the ground layer under it
// or sends it input, advances the world with Step and reads the result from the raft's movement,
// the rider's health and the save. The layer belongs to the tile, so a test can change the ground
// without moving the raft. A type change has a cooldown, so most tests run ten steps before they
// rely on the movement type.
class MountableMovementTest : public RaftTest {
protected:
    // A raft spawned on tile `tile` (its layer set first), ridden by a fresh player.
    Mountable* RiddenRaftOn(int tile, int layer, Player** rider) {
        SetLayer(TileAt(tile), layer);
        // The tile number doubles as the spawner's element index, which keys its save record;
        // tests that ride several rafts therefore need distinct tiles.
        MountableSpawner* spawner = MakeSpawner(TileDirection(tile), tile);
        spawner->Initialize(planet.level);
        spawner->SpawnMountable();
        // The spawner is new and has spawned once, so the first entry is this raft, whatever index
        // it was given.
        Mountable* raft = spawner->Mountables().begin()->second.Get();
        *rider = MakePlayer(Record("Rider" + std::to_string(tile), Gang::Player, PawnType::Player, 1000), TileDirection(tile), 1);
        raft->Activate(*rider);
        return raft;
    }
    static bool Has(const Player* player, PawnDebuffType type) {
        for (const auto& debuff : player->Health()->PawnDebuffs())
            if (debuff->Type() == type) return true;
        return false;
    }
};

TEST_F(MountableMovementTest, TheGroundLayerSetsTheTypeAndTheRidersDebuffs) {
    struct Case {
        int layer;
        MovementType type;
        bool burning, poisoned;
    };
    const Case cases[] = {
        {pawntest::GROUND, MovementType::Grounded, false, false},
        {pawntest::WATER, MovementType::Swimming, false, false},
        {pawntest::HILL, MovementType::HillClimbing, false, false},
        {pawntest::LAVA, MovementType::Lava, true, false},
        {pawntest::POISON, MovementType::Swamp, false, true},
    };
    int tile = 10;
    for (const Case& c : cases) {
        // The cases use tiles 33, 56, 79, 102 and 125, so rafts left from earlier cases share
        // neither ground, spawner record nor rider name.
        tile += 23;
        Player* rider = nullptr;
        Mountable* raft = RiddenRaftOn(tile, c.layer, &rider);
        Step(10);  // past the type-change cooldown of the set-up
        EXPECT_TRUE(raft->Movement()->Grounded()) << c.layer;
        EXPECT_EQ(raft->Movement()->GetMovementType(), c.type) << c.layer;
        // Both debuffs are checked in every case, so lava must burn without poisoning and plain
        // ground must do neither.
        EXPECT_EQ(Has(rider, PawnDebuffType::Fire), c.burning) << c.layer;
        EXPECT_EQ(Has(rider, PawnDebuffType::Poison), c.poisoned) << c.layer;
        EXPECT_EQ(raft->Movement()->LocalVelocity().y, 0.0f) << c.layer;
        EXPECT_LT(Vector3::Angle(raft->transform()->Up(), raft->transform()->Position().Normalized()), 5.0f) << c.layer;
    }
}

TEST_F(MountableMovementTest, WaterPutsOutTheRidersFire) {
    Player* rider = nullptr;
    Mountable* raft = RiddenRaftOn(20, pawntest::LAVA, &rider);
    Step(10);
    // Without a fire to start with, the final check would pass even if water did nothing.
    ASSERT_TRUE(Has(rider, PawnDebuffType::Fire));
    SetLayer(TileAt(20), pawntest::WATER);
    Step(2);
    EXPECT_EQ(raft->Movement()->GetMovementType(), MovementType::Swimming);
    EXPECT_FALSE(Has(rider, PawnDebuffType::Fire));
}

TEST_F(MountableMovementTest, DeathGroundKillsTheRiderAndTheRaftWithItsRecords) {
    Player* rider = nullptr;
    Mountable* raft = RiddenRaftOn(50, pawntest::DEATH, &rider);
    // Fetched while the raft is alive, because its death removes it from the spawner's map.
    MountableSpawner* spawner = raft->Spawner();
    Step(2);
    EXPECT_FALSE(rider->Alive());
    EXPECT_TRUE(spawner->Mountables().empty());
    EXPECT_FALSE(raft->gameObject()->ActiveSelf());
    EXPECT_TRUE(LevelRecord()->Mountables().empty());
    // 50 is the tile passed above, used as the spawner's element index.
    EXPECT_TRUE(LevelRecord()->GetMountableSpawnerSaveData(50)->MountableIndexes().empty());
}

TEST_F(MountableMovementTest, InputLastsOneLateStepThenOnlyDampingRemainsUnderTheLimit) {
    Player* rider = nullptr;
    Mountable* raft = RiddenRaftOn(60, pawntest::GROUND, &rider);
    Step(10);
    MountableMovement& movement = *raft->Movement();
    raft->MoveInDirection({0, 0, 1}, 1);
    Step();  // latched
    // Strength 1 times the tuning's acceleration of 1000; the request is only stored so far and
    // has not moved the raft.
    EXPECT_EQ(movement.MoveVelocity(), (Vector3{0, 0, 1000}));
    Step();  // applied and clamped to the ground tuning's limit
    EXPECT_NEAR(movement.LocalVelocity().z, 10.0f, 1e-3f);
    // Applying the request clears it, so a raft must be given input again to keep being driven.
    EXPECT_EQ(movement.MoveVelocity(), Vector3::Zero());
    const float before = movement.LocalVelocity().z;
    Step();
    // Damping takes 5 * DT of the speed per step: at 30 steps a second, 10 falls to about 8.33.
    EXPECT_NEAR(movement.LocalVelocity().z, before * (1 - 5.0f * DT), 1e-2f);
    EXPECT_EQ(movement.LocalDirection(), (Vector3{0, 0, 1}));
    // The visual follows and reports its start and stop once each.
    for (int i = 0; i < 60; ++i) Step();
    EXPECT_EQ(sounds["RaftGo"], 1);
    EXPECT_EQ(sounds["RaftStop"], 1);
}

TEST_F(MountableMovementTest, GroundOutsideTheVisibleLayersKeepsTheLastStateAndNoGroundFalls) {
    Player* rider = nullptr;
    Mountable* raft = RiddenRaftOn(70, pawntest::WATER, &rider);
    Step(10);
    ASSERT_EQ(raft->Movement()->GetMovementType(), MovementType::Swimming);
    // Only GROUND stays in the mask, so the hill set next is a surface the raft does not
    // recognise.
    data.visibleLayers = 1 << pawntest::GROUND;
    SetLayer(TileAt(70), pawntest::HILL);
    // Ten steps outlast the cooldown, so an unchanged type comes from the mask and not from
    // waiting.
    Step(10);
    EXPECT_TRUE(raft->Movement()->Grounded());
    EXPECT_EQ(raft->Movement()->GetMovementType(), MovementType::Swimming);
    EXPECT_EQ(raft->Movement()->GroundLayer(), pawntest::WATER);

    // Lifted off the ground, it falls back toward the centre.
    data.visibleLayers = ~0;
    raft->Deactivate();
    // The planet's centre is the origin, so the normalised position is the local up.
    const Vector3 up = raft->transform()->Position().Normalized();
    raft->rigidbody->SetPosition(up * (planetRadius + 3));
    Step();
    EXPECT_FALSE(raft->Movement()->Grounded());
    // Local y points away from the centre, so a negative value means falling.
    EXPECT_LT(raft->Movement()->LocalVelocity().y, 0.0f);
    Step(60);
    EXPECT_TRUE(raft->Movement()->Grounded());
}

}  // namespace
}  // namespace setpiece
