// Health, debuffs and combat: regeneration per frame and its delay, fire and poison timing,
// knockback, stun, the combat window, damage numbers and kills.
#include "PawnTestSupport.h"

namespace pawntest {
namespace {

using engine::Vector3;

class PawnHealthTest : public PawnTest {
protected:
    void SetUp() override {
        PawnTest::SetUp();
        PawnServices::I().showInfoPopup = [this](const std::string& text, Vector3, engine::Quaternion) {
            popups.push_back(text);
        };
    }

    std::vector<std::string> popups;
};

TEST_F(PawnHealthTest, HealthRegeneratesAFixedShareEachFrameAfterTheDelayThatMeleeHitsRestart) {
    PawnData& record = Record("Player", Gang::Player, PawnType::Player, 100);
    record.healthRegenerationRate = 100;  // a hundredth of full health per frame
    record.healthRegenerationDelay = 1;
    record.combatStunDuration = 0;
    record.Setup(nullptr, catalogues.assets);
    Player* player = MakePlayer(record, TileDirection(5));
    PawnHealth& health = *player->Health();
    ASSERT_EQ(health.HealthFull(), 100);

    player->Damage(50, AttackType::Melee, nullptr);
    EXPECT_EQ(health.HealthCurrent(), 50);
    const float hit = engine::Time::Time();
    RunUntil(hit + 0.9f);
    EXPECT_EQ(health.HealthCurrent(), 50);  // still within the delay
    // A shark bite does not restart the delay; a melee hit does.
    player->Damage(10, AttackType::Shark, nullptr);
    RunUntil(hit + 1.05f);
    EXPECT_GT(health.HealthCurrent(), 40);
    const float regenerated = health.HealthCurrent();
    Step(5);
    EXPECT_NEAR(health.HealthCurrent(), regenerated + 5, 1e-3f);  // one per frame, whatever the frame time
    player->Damage(10, AttackType::Melee, nullptr);
    const float afterHit = health.HealthCurrent();
    Step(16);  // half a second: within the new delay
    EXPECT_EQ(health.HealthCurrent(), afterHit);
    Step(200);
    EXPECT_EQ(health.HealthCurrent(), 100);  // capped at full health
}

TEST_F(PawnHealthTest, FireTicksWhileRenewedThenSlowerUntilItRunsOutAndPoisonEndsSoonAfter) {
    struct Case {
        PawnDebuffType type;
        int ticks;  // renewed for 0.9 s, then left alone for 6 s
    };
    // Fire: at once and every 0.5 s while renewed (2), then every 1 s until 5 s after the last
    // renewal (5 more). Poison: the same 2, and it is over 0.1 s after the last renewal.
    for (const Case& c : {Case{PawnDebuffType::Fire, 7}, Case{PawnDebuffType::Poison, 2}}) {
        Player* player = MakePlayer(Record("Burnt" + std::to_string(static_cast<int>(c.type)), Gang::Player, PawnType::Player, 1000),
                                    TileDirection(40 + static_cast<int>(c.type) * 60));
        PawnHealth& health = *player->Health();
        const float start = engine::Time::Time();
        health.ActivateDebuff(c.type);
        EXPECT_EQ(health.HealthCurrent(), 900) << "ticks at once";
        // Damage is fixed when the debuff is made: a new full health changes nothing.
        health.SetHealth(health.HealthCurrent(), AttackType::None, nullptr, true);
        ASSERT_EQ(health.HealthFull(), 900);
        while (engine::Time::Time() < start + 0.9f) {
            health.ActivateDebuff(c.type);
            Step();
        }
        RunUntil(start + 7);
        EXPECT_EQ(health.HealthCurrent(), 1000 - 100 * c.ticks) << static_cast<int>(c.type);
        EXPECT_TRUE(health.PawnDebuffs().empty());
    }
}

TEST_F(PawnHealthTest, AHitPushesTheTargetUnlessItTakesNoKnockbackAndStunsIt) {
    NPCData& attackerData = Record<NPCData>("Troll", Gang::Troll, PawnType::Enemy);
    attackerData.toolsDefault.emplace_back(sword);
    attackerData.Setup(nullptr, catalogues.assets);
    Enemy* attacker = MakeEnemy(attackerData, TileDirection(60));
    PawnData& pushable = Record("Player", Gang::Player, PawnType::Player, 100);
    pushable.combatStunDuration = 0.25f;
    pushable.Setup(nullptr, catalogues.assets);
    PawnData& rooted = Record("Rooted", Gang::Player, PawnType::Player, 100);
    rooted.knockbackMultiplier = 0;
    rooted.Setup(nullptr, catalogues.assets);
    Player* target = MakePlayer(pushable, TileDirection(61));
    Player* unmoved = MakePlayer(rooted, TileDirection(62));
    Step(4);
    attacker->Inventory()->EquipTool(ToolType::Sword, false);

    const float health = target->Health()->HealthCurrent();
    attacker->Combat()->Attack(target, AttackType::Melee);
    EXPECT_EQ(target->Health()->HealthCurrent(), health - 1);  // the sword's damage range 1..1
    engine::Physics::SyncTransforms();
    Step();
    EXPECT_GT(target->GetRigidbody()->Velocity().Magnitude(), 1.0f);
    // Stunned: no new action, no move requests applied, for the stun's length.
    EXPECT_EQ(target->Actions()->CurrentAction(), PawnAction::Stunned);
    EXPECT_TRUE(target->Combat()->CombatActive());
    target->Actions()->ExecuteAction(PawnAction::UsingTool, 0, 1, 0);
    EXPECT_EQ(target->Actions()->CurrentAction(), PawnAction::Stunned);
    const Vector3 before = target->transform()->Position();
    Step(2);
    target->Movement()->MoveInDirection({0, 0, 1}, 1, false);
    Step(2);
    EXPECT_LT((target->transform()->Position() - before).Magnitude(), 1.0f);
    RunUntil(engine::Time::Time() + 0.4f);
    EXPECT_EQ(target->Actions()->CurrentAction(), PawnAction::Idle);

    attacker->Combat()->Attack(unmoved, AttackType::Melee);
    EXPECT_EQ(unmoved->Health()->HealthCurrent(), 99);
    Step();
    EXPECT_LT(unmoved->GetRigidbody()->Velocity().Magnitude(), 0.5f);
    // An NPC's hits show no damage numbers.
    EXPECT_TRUE(popups.empty());
}

TEST_F(PawnHealthTest, CombatLastsTwoSecondsAfterTheLastHitAndThePlayersKillingBlowShowsNoNumber) {
    PawnData& playerData = Record("Player", Gang::Player, PawnType::Player, 100);
    playerData.toolsDefault.emplace_back(sword);
    playerData.Setup(nullptr, catalogues.assets);
    Player* player = MakePlayer(playerData, TileDirection(80));
    NPCData& trollData = Record<NPCData>("Troll", Gang::Troll, PawnType::Enemy, 3);
    trollData.combatStunDuration = 0;
    trollData.Setup(nullptr, catalogues.assets);
    Enemy* troll = MakeEnemy(trollData, TileDirection(81));
    Step();

    troll->Damage(1, AttackType::Melee, player);
    const float first = engine::Time::Time();
    RunUntil(first + 1.5f);
    troll->Damage(1, AttackType::Melee, player);
    const float second = engine::Time::Time();
    RunUntil(first + 2.5f);
    EXPECT_TRUE(troll->Combat()->CombatActive());
    EXPECT_FLOAT_EQ(troll->Combat()->CombatEndTime(), second + 2);
    RunUntil(second + 2.1f);
    EXPECT_FALSE(troll->Combat()->CombatActive());
    EXPECT_EQ(popups, (std::vector<std::string>{"-1", "-1"}));
    // Damage of 0 or less is ignored; the killing blow shows nothing.
    troll->Damage(0, AttackType::Melee, player);
    troll->Damage(-4, AttackType::Melee, player);
    EXPECT_EQ(troll->Health()->HealthCurrent(), 1);
    troll->Damage(5, AttackType::Melee, player);
    EXPECT_FALSE(troll->Alive());
    EXPECT_EQ(popups.size(), 2u);
    // Attacks on dead pawns do nothing.
    player->Combat()->Attack(troll, AttackType::Melee);
    EXPECT_FALSE(troll->Alive());
}

TEST_F(PawnHealthTest, TheGodModePlayerKeepsTheLargestHealth) {
    PawnServices::I().godMode = [] { return true; };
    Player* player = MakePlayer(Record("Player", Gang::Player, PawnType::Player, 100), TileDirection(90));
    player->Kill();
    EXPECT_TRUE(player->Alive());
    EXPECT_EQ(player->Health()->HealthCurrent(), Pawn::LARGEST_DAMAGE);
}

}  // namespace
}  // namespace pawntest
