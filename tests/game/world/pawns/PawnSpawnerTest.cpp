// Spawners in a level: waves with their counts, delays, cooldowns, points and disabled gangs,
// constructions that hold them, and the custom spawner's saved deaths and unlocks, its locked NPC
// and the walk after unlocking.
#include "PawnTestSupport.h"

#include "core/assets/LevelData.h"
#include "world/pawns/CustomPawnSpawner.h"
#include "world/pawns/ISpawnerConstruction.h"
#include "world/pawns/PawnSpawner.h"

#include <set>

namespace pawntest {
namespace {

using engine::Vector3;

// A construction finished by hand. The flag and the event are independent, so a test has to set
// completed and also invoke onCompleted.
class TestConstruction : public engine::Behaviour, public ISpawnerConstruction {
public:
    bool completed = false;
    engine::Event<> onCompleted;
    bool Completed() const override { return completed; }
    engine::Event<>& OnCompleted() override { return onCompleted; }
};

// Tests create spawners with MakeSpawner, set their fields and any saved state, and only then call
// StartLevel, which initialises the level with them in it. Stepping frames then releases pawns as
// children of their spawner, where Out finds them.
class PawnSpawnerTest : public PawnTest {
protected:
    void SetUp() override {
        PawnTest::SetUp();
        trollData = &Record<NPCData>("Troll", Gang::Troll, PawnType::Enemy, 10);
        trollData->prefab = EnemyTemplate("TrollBody");
        banditData = &Record<NPCData>("Bandit", Gang::Bandit, PawnType::Enemy, 10);
        banditData->prefab = EnemyTemplate("BanditBody");
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* point = engine::GameObject::Create("Point", planet.root->transform());
            // Tiles 10, 27 and 44. Each point floats 0.1 above the planet's radius with its up
            // axis turned outward, so the three lie well apart.
            const Vector3 up = TileDirection(10 + 17 * i);
            point->transform()->SetPositionAndRotation(up * (RADIUS + 0.1f), engine::Quaternion::FromToRotation({0, 1, 0}, up));
            points.emplace_back(point->transform());
        }
    }

    static PawnSpawner::WaveData Wave(std::vector<NPCData*> records, RangeI pawns, float cooldown = 0) {
        PawnSpawner::WaveData wave;
        for (NPCData* record : records) wave.pawnDatas.emplace_back(record);
        wave.pawns = pawns;
        // Equal bounds make the random cooldown exact, so tests can check times on both sides of
        // it.
        wave.cooldown = RangeF(cooldown, cooldown);
        return wave;
    }

    template <class S>
    S* MakeSpawner(engine::Transform* parent = nullptr) {
        engine::GameObject* object = engine::GameObject::Create("Spawner", parent ? parent : planet.root->transform());
        object->transform()->SetPosition(TileDirection(0) * (RADIUS + 0.1f));
        // The level already exists, so the new object has to be entered in its element list by
        // hand before StartLevel.
        planet.level->levelElementObjects.emplace_back(object);
        return object->AddComponent<S>();
    }

    void StartLevel(std::vector<Gang> disabled = {}) {
        // The gangs are set before Initialize because spawners filter their waves by them before
        // the first release.
        levelData.SetDisabledGangs(std::move(disabled));
        planet.level->Initialize(0, &levelData, true);
    }

    // The spawner's released pawns that are out (active) and alive.
    static std::vector<NPC*> Out(const engine::Component* spawner) {
        std::vector<NPC*> out;
        // Passing false leaves out inactive objects, so bodies that have gone back to the pool are
        // not counted.
        for (NPC* npc : spawner->GetComponentsInChildren<NPC>(false))
            if (npc->Alive()) out.push_back(npc);
        return out;
    }

    static void KillAll(const engine::Component* spawner) {
        // Out returns its own list, so bodies deactivated by a kill do not disturb the loop.
        for (NPC* npc : Out(spawner)) npc->Kill();
    }

    NPCData* trollData = nullptr;
    NPCData* banditData = nullptr;
    std::vector<engine::Ref<engine::Transform>> points;
    LevelData levelData;
};

TEST_F(PawnSpawnerTest, ALoopingWaveReleasesItsGroupWaitsForTheirDeathsAndItsCooldownThenAnother) {
    auto* spawner = MakeSpawner<PawnSpawner>();
    PawnSpawner::WaveData wave = Wave({trollData}, RangeI(2, 3), 1.0f);
    wave.spawnPoints = points;
    spawner->waves.push_back(wave);
    StartLevel();
    Step(3);
    // The size is random, 2 or 3, so it is remembered and later checks compare with it.
    const std::size_t group = Out(spawner).size();
    EXPECT_GE(group, 2u);
    EXPECT_LE(group, 3u);
    Step(30);
    EXPECT_EQ(Out(spawner).size(), group);  // nothing more while they live
    // Randomised points: each pawn of the group at another point.
    std::set<const engine::Transform*> used;
    // A pawn is matched to a point through its spawn position, which stays put while the pawn
    // itself may walk. The set reaches the group's size only if no two pawns share a point; three
    // points are enough for the largest group.
    for (NPC* npc : Out(spawner))
        for (const auto& point : points)
            if ((npc->Movement()->SpawnPosition() - point->Position()).Magnitude() < 0.01f) used.insert(point.Get());
    EXPECT_EQ(used.size(), group);

    KillAll(spawner);
    const float deaths = engine::Time::Time();
    // The cooldown of 1 s runs from the deaths: nothing at 0.9 s, a new group by 1.2 s.
    RunUntil(deaths + 0.9f);
    EXPECT_TRUE(Out(spawner).empty());
    RunUntil(deaths + 1.2f);
    EXPECT_GE(Out(spawner).size(), 2u);
}

TEST_F(PawnSpawnerTest, ANonLoopingListUsesEachWavesOwnRecordsAndEndsCompleted) {
    auto* spawner = MakeSpawner<PawnSpawner>();
    // Spawners loop by default, which the looping test relies on, so a list that ends has to say
    // so.
    spawner->looping = false;
    spawner->waves = {Wave({trollData}, RangeI(1, 1)), Wave({banditData}, RangeI(2, 2))};
    StartLevel();
    Step(3);
    ASSERT_EQ(Out(spawner).size(), 1u);
    EXPECT_EQ(Out(spawner)[0]->Gang(), Gang::Troll);
    KillAll(spawner);
    // These waves have a cooldown of 0, so a few frames after the deaths are enough for the next
    // release.
    Step(3);
    ASSERT_EQ(Out(spawner).size(), 2u);
    for (NPC* npc : Out(spawner)) EXPECT_EQ(npc->Gang(), Gang::Bandit);
    // The bandits are still alive here: the spawner counts as completed once its last wave is out,
    // not once that wave is dead.
    EXPECT_TRUE(spawner->Completed());
    KillAll(spawner);
    Step(30);
    EXPECT_TRUE(Out(spawner).empty());
}

TEST_F(PawnSpawnerTest, DisabledGangsAreFilteredBeforeTheFirstWavesAreTakenAndNoSuitableWaveDisables) {
    auto* spawner = MakeSpawner<PawnSpawner>();
    spawner->looping = false;
    // With trolls disabled the first wave has no record left and is removed, while the second
    // keeps its bandit record and still releases its full count of 3.
    spawner->waves = {Wave({trollData}, RangeI(1, 1)), Wave({banditData, trollData}, RangeI(3, 3))};
    auto* idle = MakeSpawner<PawnSpawner>();
    idle->waves = {Wave({trollData}, RangeI(1, 1))};
    StartLevel({Gang::Troll});
    Step(3);
    // The troll-only wave is gone: the first release is the mixed wave, drawing bandits only.
    ASSERT_EQ(Out(spawner).size(), 3u);
    for (NPC* npc : Out(spawner)) EXPECT_EQ(npc->Gang(), Gang::Bandit);
    // A spawner left without any wave switches its own object off.
    EXPECT_FALSE(idle->gameObject()->ActiveSelf());
    EXPECT_TRUE(Out(idle).empty());
}

TEST_F(PawnSpawnerTest, ASpawnerBelowAnUnfinishedConstructionWaitsForIt) {
    engine::GameObject* site = engine::GameObject::Create("Site", planet.root->transform());
    auto* construction = site->AddComponent<TestConstruction>();
    // The spawner is placed below the site in the hierarchy, which is what ties it to the
    // construction.
    auto* spawner = MakeSpawner<CustomPawnSpawner>(site->transform());
    spawner->pawnData = trollData;
    spawner->lockedInitially = false;
    // With no spawn delay, twenty frames without a pawn can only be the construction holding it
    // back.
    spawner->spawnDelay = RangeF(0, 0);
    StartLevel();
    Step(20);
    EXPECT_TRUE(Out(spawner).empty());
    // The flag is set before the event, so a spawner that asks Completed from its handler gets the
    // right answer.
    construction->completed = true;
    construction->onCompleted.Invoke();
    Step(2);
    EXPECT_EQ(Out(spawner).size(), 1u);
}

TEST_F(PawnSpawnerTest, ACustomSpawnerRespawnsItsNPCAndSavesItsDeathsOrStaysDoneWithoutRespawn) {
    auto* again = MakeSpawner<CustomPawnSpawner>();
    // The element index is the spawner's key in the save, so two spawners in one level need
    // different ones; the deaths and unlocks below are looked up by it.
    again->elementIndex = 1;
    again->pawnData = trollData;
    again->lockedInitially = false;
    again->respawnDelay = RangeF(1, 1);
    auto* once = MakeSpawner<CustomPawnSpawner>();
    once->elementIndex = 2;
    once->pawnData = banditData;
    once->lockedInitially = false;
    once->respawn = false;
    // Saved deaths have to be in place before StartLevel, since the spawner acts on them while the
    // level initialises.
    Save::GameData().CurrentLevelData()->IncreaseSpawnerDeaths(2);  // died in an earlier session
    int died = 0;
    auto token = once->onDied.Subscribe([&] { ++died; });
    StartLevel();
    // No frame has run yet: a spawner that does not respawn reports its saved death again during
    // initialisation, so subscribers have to be in place before that.
    EXPECT_EQ(died, 1);
    Step(3);
    EXPECT_TRUE(Out(once).empty());
    ASSERT_EQ(Out(again).size(), 1u);
    Out(again)[0]->Kill();
    // A death is counted on the spawner and in the save at once, before the respawn delay of 1 s
    // has passed.
    EXPECT_EQ(again->Deaths(), 1);
    EXPECT_EQ(Save::GameData().CurrentLevelData()->GetSpawnerSaveData(1)->Deaths(), 1);
    const float death = engine::Time::Time();
    RunUntil(death + 0.9f);
    EXPECT_TRUE(Out(again).empty());
    RunUntil(death + 1.1f);
    EXPECT_EQ(Out(again).size(), 1u);
}

TEST_F(PawnSpawnerTest, ALockedNPCIsHarmlessUntilUnlockedThenWalksItsPathToItsNewHome) {
    auto* spawner = MakeSpawner<CustomPawnSpawner>();
    spawner->elementIndex = 4;
    // lockedInitially is left alone here, and its default is locked.
    spawner->pawnData = trollData;
    spawner->lockedSpawnPoints = {points[0]};
    spawner->destinationPath = {points[1]};
    spawner->SetOnUnlockDelay(0.5f);
    int unlockEvents = 0, unlocked = 0, reached = 0;
    auto a = spawner->onUnlock.action.Subscribe([&] { ++unlockEvents; });
    auto b = spawner->onUnlocked.Subscribe([&] { ++unlocked; });
    auto c = spawner->onDestinationReached.Subscribe([&] { ++reached; });
    StartLevel();
    Step(2);
    ASSERT_EQ(Out(spawner).size(), 1u);
    NPC* npc = Out(spawner)[0];
    EXPECT_TRUE(npc->IsLocked());
    // While locked, the NPC stands at its locked spawn point with its collider off.
    EXPECT_FALSE(npc->GetCollider()->Enabled());
    EXPECT_LT((npc->Movement()->SpawnPosition() - points[0]->Position()).Magnitude(), 0.01f);
    EXPECT_EQ(unlocked, 0);

    spawner->Unlock();
    // The unlock is saved immediately, ahead of the 0.5 s delay, so it does not depend on the
    // delay running out.
    EXPECT_TRUE(Save::GameData().CurrentLevelData()->GetSpawnerSaveData(4)->Unlocked());
    // 0.4 s falls inside the delay and the further 0.2 s passes it, at 0.6 s in all. Until then
    // the NPC stays locked and neither event fires.
    RunUntil(engine::Time::Time() + 0.4f);
    EXPECT_EQ(unlockEvents, 0);
    EXPECT_TRUE(npc->IsLocked());
    RunUntil(engine::Time::Time() + 0.2f);
    EXPECT_EQ(unlockEvents, 1);
    EXPECT_EQ(unlocked, 1);
    EXPECT_TRUE(npc->GetCollider()->Enabled());
    EXPECT_EQ(npc->currentBehaviourName, "ApproachBehaviour");
    // Thirty seconds is a generous limit for the walk; the count of one also shows that arrival is
    // reported once only.
    RunUntil(engine::Time::Time() + 30);
    EXPECT_EQ(reached, 1);
    // Arrival makes the destination the NPC's spawn position, its new home.
    EXPECT_EQ(npc->Movement()->SpawnPosition(), points[1]->Position());
}

TEST_F(PawnSpawnerTest, AnUnlockActsOnlyOnABodyThatIsStillOutAndAliveAndASavedUnlockReleasesItFree) {
    auto* spawner = MakeSpawner<CustomPawnSpawner>();
    spawner->elementIndex = 5;
    spawner->pawnData = trollData;
    // Without respawn no new body is released after the kill, so the checks at the end see the
    // dead NPC's own state.
    spawner->respawn = false;
    // The path matters although it is never walked: it gives a mistaken unlock somewhere to send
    // the body, which the last check would notice.
    spawner->destinationPath = {points[1]};
    auto* saved = MakeSpawner<CustomPawnSpawner>();
    saved->elementIndex = 6;
    saved->pawnData = banditData;
    Save::GameData().CurrentLevelData()->UnlockSpawner(6);
    int savedUnlocked = 0;
    auto token = saved->onUnlocked.Subscribe([&] { ++savedUnlocked; });
    StartLevel();
    // A saved unlock raises onUnlocked during initialisation, before any frame, and the NPC then
    // comes out free with its collider on.
    EXPECT_EQ(savedUnlocked, 1);
    Step(2);
    ASSERT_EQ(Out(saved).size(), 1u);
    EXPECT_FALSE(Out(saved)[0]->IsLocked());
    EXPECT_TRUE(Out(saved)[0]->GetCollider()->Enabled());

    ASSERT_EQ(Out(spawner).size(), 1u);
    NPC* npc = Out(spawner)[0];
    npc->Kill();  // back in its pool, with its colliders still off
    // Death returned the body to the pool without destroying it, so npc can still be inspected.
    // The unlock must leave it inactive, with its collider off and no approach started.
    spawner->Unlock();
    Step(2);
    EXPECT_FALSE(npc->gameObject()->ActiveSelf());
    EXPECT_FALSE(npc->GetCollider()->Enabled());
    EXPECT_NE(npc->currentBehaviourName, "ApproachBehaviour");
}

}  // namespace
}  // namespace pawntest
