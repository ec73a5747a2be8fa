// NPC behaviours on the planet: idling in and out of gameplay, chase and attack, the leash and the
// visibility margin, walking home, path walks, and death listeners that act only for the current
// behaviour.
#include "PawnTestSupport.h"

#include "world/pawns/ApproachBehaviour.h"
#include "world/pawns/AttackBehaviour.h"
#include "world/pawns/IdleBehaviour.h"

namespace pawntest {
namespace {

using engine::Vector3;

class NPCBehaviourTest : public PawnTest {
protected:
    void SetUp() override {
        PawnTest::SetUp();
        playerData = &Record("Player", Gang::Player, PawnType::Player, 1000);
        trollData = &Record<NPCData>("Troll", Gang::Troll, PawnType::Enemy, 100);
        home = TileDirection(0);
    }

    // A point on the surface `distance` along the planet from `from`, toward `toward`.
    static Vector3 Along(Vector3 from, Vector3 toward, float distance) {
        const Vector3 a = from.Normalized();
        const Vector3 axis = Vector3::Cross(a, toward.Normalized()).Normalized();
        return engine::Quaternion::AngleAxis(distance / RADIUS * 57.29578f, axis) * a;
    }

    static void Teleport(Pawn* pawn, Vector3 direction) {
        const Vector3 up = direction.Normalized();
        const Vector3 position = up * (RADIUS + 0.1f);
        const engine::Quaternion rotation = engine::Quaternion::FromToRotation({0, 1, 0}, up);
        pawn->transform()->SetPositionAndRotation(position, rotation);
        pawn->GetRigidbody()->SetPosition(position);
        pawn->GetRigidbody()->SetRotation(rotation);
        pawn->GetRigidbody()->SetVelocity(Vector3::Zero());
    }

    static std::string Current(const NPC* npc) { return npc->currentBehaviourName; }

    PawnData* playerData = nullptr;
    NPCData* trollData = nullptr;
    Vector3 home;
    const Vector3 east{1, 0, 0};
};

TEST_F(NPCBehaviourTest, OutsideGameplayNPCsIdleThenTheyChaseAndAttackTheNearestEnemy) {
    bool gameplay = false;
    PawnServices::I().gameplayActive = [&] { return gameplay; };
    trollData->toolsDefault.emplace_back(sword);
    trollData->Setup(nullptr, catalogues.assets);
    Enemy* troll = MakeEnemy(*trollData, home);
    Player* player = MakePlayer(*playerData, Along(home, east, 3.5f));
    MakeEnemy(*trollData, Along(home, -east, 3.0f));  // a gang-mate is no enemy
    Step(40);
    EXPECT_EQ(Current(troll), "IdleBehaviour");
    EXPECT_LT((troll->transform()->Position() - home * (RADIUS + 0.1f)).Magnitude(), 0.3f);

    gameplay = true;
    Step();
    EXPECT_EQ(Current(troll), "ApproachBehaviour");
    int frames = 0;
    while (Current(troll) != "AttackBehaviour" && frames++ < 400) Step();
    ASSERT_EQ(Current(troll), "AttackBehaviour");
    EXPECT_LT((troll->transform()->Position() - player->transform()->Position()).Magnitude(), 1.6f);
    // Facing the player, its action search swings the sword until the player is hurt.
    frames = 0;
    while (player->Health()->HealthCurrent() == player->Health()->HealthFull() && frames++ < 200) {
        if (troll->Actions()->CurrentAction() == PawnAction::UsingTool)
            troll->Skin()->GetAnimatorEventHandler()->CallCustomEvent("FinishAction");
        if (TestTool* tool = dynamic_cast<TestTool*>(troll->Inventory()->Tool()); tool && tool->shown)
            troll->Combat()->Attack(player, AttackType::Melee);  // the tool's detector hit
        Step();
    }
    EXPECT_LT(player->Health()->HealthCurrent(), player->Health()->HealthFull());
}

TEST_F(NPCBehaviourTest, TheLeashIsMeasuredOnTheNPCAndTheChaseEndsPastVisibilityAndTheMargin) {
    behaviour.homeDistanceMax = 10;
    behaviour.UpdateAllRanges();
    Enemy* troll = MakeEnemy(*trollData, home);
    Step();
    // 9 units from home (straight-line) with an enemy in sight: the chase starts.
    const Vector3 away = Along(home, east, 9.6f);
    ASSERT_LT((away * (RADIUS + 0.1f) - home * (RADIUS + 0.1f)).Magnitude(), 10.0f);
    Teleport(troll, away);
    Player* player = MakePlayer(*playerData, Along(away, east, 3.0f));
    Step();
    EXPECT_EQ(Current(troll), "ApproachBehaviour");
    // Past the leash plus the margin (straight-line): back to idle.
    Teleport(troll, Along(home, east, 13.0f));
    Step();
    EXPECT_EQ(Current(troll), "IdleBehaviour");

    // Without a leash the chase goes on until the target is more than sqrt(25 + 0.01) away in the
    // NPC's horizontal plane.
    behaviour.homeDistanceMax = 0;
    behaviour.UpdateAllRanges();
    Teleport(troll, Along(player->transform()->Position(), -east, 4.8f));
    Step();
    ASSERT_EQ(Current(troll), "ApproachBehaviour");
    Teleport(troll, Along(player->transform()->Position(), -east, 7.0f));
    Step();

    EXPECT_EQ(Current(troll), "IdleBehaviour");
}

TEST_F(NPCBehaviourTest, APushedNPCWalksHomeAfterTheDelayAndStopsWithinItsHomeRange) {
    Enemy* troll = MakeEnemy(*trollData, home);
    const Vector3 homePosition = troll->Movement()->SpawnPosition();
    Step();
    Teleport(troll, Along(home, east, 3.0f));
    troll->SetBehaviour(std::make_unique<IdleBehaviour>());
    const float idleSince = engine::Time::Time();
    RunUntil(idleSince + 1.9f);
    EXPECT_EQ(troll->MoveSpeed(), 0);
    RunUntil(idleSince + 2.2f);
    EXPECT_GT(troll->MoveSpeed(), 0);
    RunUntil(idleSince + 20);
    EXPECT_LE((troll->GetRigidbody()->Position() - homePosition).Magnitude(), 1.0f);
    EXPECT_EQ(troll->MoveSpeed(), 0);
}

TEST_F(NPCBehaviourTest, APathWalkVisitsEveryPointCallsBackOnceAndMakesTheLastPointHome) {
    Enemy* troll = MakeEnemy(*trollData, home);
    Step();
    std::vector<engine::Ref<engine::Transform>> points;
    for (float d : {2.0f, 4.0f, 6.0f}) {
        engine::GameObject* point = engine::GameObject::Create("Point", planet.root->transform());
        point->transform()->SetPosition(Along(home, east, d) * RADIUS);
        points.emplace_back(point->transform());
    }
    int reached = 0;
    troll->SetBehaviour(std::make_unique<ApproachBehaviour>(points, [&] { ++reached; }));
    EXPECT_EQ(Current(troll), "ApproachBehaviour");
    RunUntil(engine::Time::Time() + 30);
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(Current(troll), "IdleBehaviour");
    EXPECT_EQ(troll->Movement()->SpawnPosition(), points.back()->Position());
    EXPECT_LT(troll->HomeDistanceSqr(), 1.3f * 1.3f + 0.5f);
}

TEST_F(NPCBehaviourTest, ATargetsDeathIdlesTheNPCOnlyWhileThatBehaviourIsCurrentAndAnAttackOnTheDeadEnds) {
    Enemy* troll = MakeEnemy(*trollData, home);
    PawnData& other = Record("Other", Gang::Bandit, PawnType::Enemy, 10);
    Player* first = MakePlayer(other, Along(home, east, 2.0f));
    Player* second = MakePlayer(other, Along(home, -east, 2.0f));
    Step();
    troll->SetBehaviour(std::make_unique<ApproachBehaviour>(first));
    troll->SetBehaviour(std::make_unique<ApproachBehaviour>(second));
    ASSERT_EQ(Current(troll), "ApproachBehaviour");
    const std::uint64_t chasing = troll->CurrentBehaviour()->Serial();
    // The first chase's listener outlives its behaviour but does nothing.
    first->Kill();
    EXPECT_EQ(troll->CurrentBehaviour()->Serial(), chasing);
    EXPECT_EQ(static_cast<ApproachBehaviour*>(troll->CurrentBehaviour())->TargetPawn(), second);
    // The current chase's listener ends it (the idle that follows may see the bodies again).
    second->Kill();
    EXPECT_NE(troll->CurrentBehaviour()->Serial(), chasing);
    first->gameObject()->SetActive(false);
    second->gameObject()->SetActive(false);
    troll->SetBehaviour(std::make_unique<IdleBehaviour>());
    EXPECT_EQ(Current(troll), "IdleBehaviour");

    // An attacker whose target is dead (it died before the attack began, so no listener) ends it.
    Player* third = MakePlayer(other, Along(home, east, 1.0f));
    third->Health()->SetHealth(0, AttackType::None, nullptr, false);
    third->gameObject()->SetActive(false);
    troll->SetBehaviour(std::make_unique<AttackBehaviour>(third));
    EXPECT_EQ(Current(troll), "IdleBehaviour");
}

// A gang of three at the player, one of them distracted onto a gang-mate that stood in its line of
// attack: as each falls, every troll still standing goes for the player again, until the whole
// gang is beaten.
TEST_F(NPCBehaviourTest, AGangOfThreeKeepsComingAtThePlayerAfterEachFallsUntilAllAreBeaten) {
    PawnServices::I().gameplayActive = [] { return true; };
    trollData->toolsDefault.emplace_back(sword);
    trollData->Setup(nullptr, catalogues.assets);
    Player* player = MakePlayer(*playerData, home);
    const Vector3 north{0, 0, 1};
    std::vector<Enemy*> gang;
    for (const Vector3 side : {east, -east, north}) gang.push_back(MakeEnemy(*trollData, Along(home, side, 3.0f)));
    Step();
    gang[2]->SetBehaviour(std::make_unique<AttackBehaviour>(gang[0]));
    const auto targetOf = [](const Enemy* troll) -> const Pawn* {
        if (const auto* attack = dynamic_cast<const AttackBehaviour*>(troll->CurrentBehaviour())) return attack->TargetPawn();
        if (const auto* approach = dynamic_cast<const ApproachBehaviour*>(troll->CurrentBehaviour())) return approach->TargetPawn();
        return nullptr;
    };
    for (std::size_t falls = 0; falls < gang.size(); ++falls) {
        SCOPED_TRACE("trolls beaten: " + std::to_string(falls));
        // Every troll still standing closes in on the player.
        int frames = 0;
        const auto engaged = [&] {
            for (std::size_t i = falls; i < gang.size(); ++i) {
                // The distracted one keeps to its mate (or finds the player in its line again).
                if (i == 2 && falls == 0 && targetOf(gang[i]) == gang[0]) continue;
                if (targetOf(gang[i]) != player || Current(gang[i]) != "AttackBehaviour") return false;
            }
            return true;
        };
        while (!engaged() && frames++ < 400) Step();
        ASSERT_TRUE(engaged());
        // The player's sword wears the next one down until it falls.
        Enemy* next = gang[falls];
        for (frames = 0; next->Alive() && frames < 400; frames += 8) {
            next->Damage(7, AttackType::Melee, player);
            Step(8);
        }
        ASSERT_FALSE(next->Alive());
        next->gameObject()->SetActive(false);
    }
    EXPECT_TRUE(player->Alive());
}

}  // namespace
}  // namespace pawntest
