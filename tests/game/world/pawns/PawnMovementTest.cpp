// Pawn movement through the real physics world on a small hex planet: walking, falling, the
// request latch and speed limit, and the ground layers that select the movement type, burn,
// poison and kill.
#include "PawnTestSupport.h"

namespace pawntest {
namespace {

using engine::Vector3;

class PawnMovementTest : public PawnTest {
protected:
    void SetUp() override {
        PawnTest::SetUp();
        playerData = &Record("Player", Gang::Player, PawnType::Player);
    }

    // The ground's distance from the centre straight under the pawn.
    float GroundAltitude(const Pawn* pawn) const {
        const Vector3 up = pawn->transform()->Position().Normalized();
        engine::RaycastHit hit;
        EXPECT_TRUE(engine::Physics::Raycast(up * (RADIUS * 2), -up, hit, RADIUS * 2, 1 << GROUND));
        return hit.point.Magnitude();
    }

    // Frames with a forward request made before each (as the controls make one every frame).
    static void Walk(Pawn* pawn, int frames, Vector3 direction = {0, 0, 1}) {
        for (int i = 0; i < frames; ++i) {
            pawn->Movement()->MoveInDirection(direction, 1, false);
            Step();
        }
    }

    PawnData* playerData = nullptr;
};

TEST_F(PawnMovementTest, WalkingKeepsTheBodyUprightOnTheGroundAndWithinTheSpeedLimit) {
    Player* player = MakePlayer(*playerData, TileDirection(0));
    Step(4);
    ASSERT_TRUE(player->Movement()->Grounded());
    const Vector3 start = player->transform()->Position();
    float travelled = 0;
    for (int i = 0; i < 40; ++i) {
        const Vector3 before = player->transform()->Position();
        Walk(player, 1);
        travelled += (player->transform()->Position() - before).Magnitude();
        const PawnMovement& movement = *player->Movement();
        const Vector3 v = movement.LocalVelocity();
        EXPECT_LE(Vector3(v.x, 0, v.z).Magnitude(), 15.0f + 1e-3f);
        EXPECT_TRUE(movement.Grounded()) << i;
        // Snapped to the highest contact of the ground cast, which may lie on a neighbouring tile.
        EXPECT_NEAR(Altitude(player), GroundAltitude(player), 0.2f) << i;
        EXPECT_LT(Tilt(player), 5.0f) << i;
    }
    // Forty steps of 1/32 s at the limit of 15 units per second: half way round the planet.
    EXPECT_NEAR(travelled, 40 * 15.0f / 32, 1.0f);
    EXPECT_GT((player->transform()->Position() - start).Magnitude(), 10.0f);
    EXPECT_EQ(player->Movement()->GetMovementType(), MovementType::Grounded);
}

TEST_F(PawnMovementTest, ARequestLastsOneFrameReachesTheLimitInOneStepAndThenDampsOut) {
    Player* player = MakePlayer(*playerData, TileDirection(3));
    Step(4);
    Walk(player, 1);  // latched in this frame's late step
    EXPECT_EQ(player->Movement()->MoveVelocity(), Vector3(0, 0, 1000));
    Step();  // the fixed step applies it: 1000 / 32 is clamped to the limit
    EXPECT_NEAR(player->Movement()->LocalVelocity().z, 15.0f, 1e-3f);
    EXPECT_EQ(player->Movement()->MoveVelocity(), Vector3::Zero());
    Step();  // not repeated: damping alone
    EXPECT_NEAR(player->Movement()->LocalVelocity().z, 15.0f * (1 - 5.0f / 32), 1e-2f);
    // A zero direction is ignored and keeps the heading.
    player->Movement()->MoveInDirection(Vector3::Zero(), 1, false);
    EXPECT_EQ(player->Movement()->LocalDirection(), Vector3(0, 0, 1));
}

TEST_F(PawnMovementTest, AFallingPawnIsPulledToTheGroundAndComesToRestUpright) {
    Player* player = MakePlayer(*playerData, TileDirection(7), 3.0f);
    Step();
    EXPECT_FALSE(player->Movement()->Grounded());
    Step(64);
    EXPECT_TRUE(player->Movement()->Grounded());
    EXPECT_NEAR(Altitude(player), GroundAltitude(player), 0.2f);
    EXPECT_LT(Tilt(player), 5.0f);
    EXPECT_TRUE(player->Alive());
}

TEST_F(PawnMovementTest, TheGroundLayerSelectsTheMovementTypeDebuffsAndDeath) {
    struct Case {
        int layer;
        MovementType type;
        bool burning;
        bool poisoned;
        bool dead;
    };
    const Case cases[] = {
        {WATER, MovementType::Swimming, false, false, false},
        {HILL, MovementType::HillClimbing, false, false, false},
        {LAVA, MovementType::Lava, true, false, false},
        {POISON, MovementType::Swamp, false, true, false},
        {DEATH, MovementType::Grounded, false, false, true},
    };
    int tile = 10;
    for (const Case& c : cases) {
        tile += 23;
        const Vector3 up = TileDirection(tile);
        SetLayer(TileAt(tile), c.layer);
        Player* player = MakePlayer(Record("Player" + std::to_string(c.layer), Gang::Player, PawnType::Player, 1000), up);
        Step(10);  // past the type-change cooldown of the set-up
        const auto has = [player](PawnDebuffType type) {
            for (const auto& debuff : player->Health()->PawnDebuffs())
                if (debuff->Type() == type) return true;
            return false;
        };
        EXPECT_EQ(player->Alive(), !c.dead) << c.layer;
        if (c.dead) continue;
        EXPECT_EQ(player->Movement()->GetMovementType(), c.type) << c.layer;
        EXPECT_EQ(has(PawnDebuffType::Fire), c.burning) << c.layer;
        EXPECT_EQ(has(PawnDebuffType::Poison), c.poisoned) << c.layer;
        EXPECT_EQ(player->Health()->HealthCurrent() < player->Health()->HealthFull(), c.burning || c.poisoned) << c.layer;
    }
}

TEST_F(PawnMovementTest, WaterSwitchesToSwimmingAtOncePutsOutFireAndTakesTheWaterTuning) {
    // Lava beside water: the pawn burns, then walks into the water.
    const int lavaTile = 20;
    SetLayer(TileAt(lavaTile), LAVA);
    Player* player = MakePlayer(Record("Walker", Gang::Player, PawnType::Player, 1000), TileDirection(lavaTile));
    Step(10);
    ASSERT_EQ(player->Health()->PawnDebuffs().size(), 1u);
    for (const auto& neighbour : TileAt(lavaTile)->neighborTiles) SetLayer(neighbour.Get(), WATER);
    // Walk out until the water takes over.
    int frames = 0;
    while (player->Movement()->GetMovementType() != MovementType::Swimming && frames < 200) {
        Walk(player, 1);
        ++frames;
    }
    ASSERT_EQ(player->Movement()->GetMovementType(), MovementType::Swimming);
    EXPECT_TRUE(player->Health()->PawnDebuffs().empty());
    EXPECT_EQ(player->GetCollider()->Height(), 1.0f);
    EXPECT_EQ(player->GetCollider()->Center(), Vector3(0, 0.5f, 0));
    EXPECT_GT(player->GetMovement()->SharkActivationTime(), 0.0f);
    // In water the speed limit is the water's.
    Walk(player, 2);
    ASSERT_EQ(player->Movement()->GetMovementType(), MovementType::Swimming);
    const Vector3 v = player->Movement()->LocalVelocity();
    EXPECT_LE(Vector3(v.x, 0, v.z).Magnitude(), 5.0f + 1e-3f);
}

}  // namespace
}  // namespace pawntest
