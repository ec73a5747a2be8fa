#include "LevelTestSupport.h"

#include "core/assets/AssetManager.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "world/level/Planet.h"
#include "world/level/Portal.h"
#include "world/pawns/PawnData.h"

#include <gmock/gmock.h>

using engine::GameObject;
using testing::ElementsAre;
using worldtest::Recorder;

namespace {

class LevelTest : public worldtest::WorldTest {
protected:
    // A level whose element objects are, in this order: a, pawn (order 1), the planet, b.
    void Build() {
        levelObject = GameObject::Create("Level");
        level = levelObject->AddComponent<Level>();
        a = MakeRecorder("a", 0, levelObject->transform());
        pawn = MakeRecorder("pawn", 1, levelObject->transform());
        GameObject* planetObject = GameObject::Create("Planet", levelObject->transform());
        planet = planetObject->AddComponent<Planet>();
        level->planet = planet;
        b = MakeRecorder("b", 0, levelObject->transform());
        for (engine::Component* c : std::initializer_list<engine::Component*>{a, pawn, planet, b})
            level->levelElementObjects.emplace_back(c->gameObject());
        level->Initialize(0, nullptr, true);
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : level->LevelElements()) names.push_back(e->SceneObject()->name);
        return names;
    }

    GameObject* levelObject = nullptr;
    Level* level = nullptr;
    Recorder* a = nullptr;
    Recorder* pawn = nullptr;
    Recorder* b = nullptr;
    Planet* planet = nullptr;
};

TEST_F(LevelTest, PawnsSortFirstAndEveryWalkRunsFromTheLastEntry) {
    Build();
    EXPECT_THAT(Names(), ElementsAre("pawn", "a", "Planet", "b"));
    EXPECT_TRUE(planet->Initialized());
    EXPECT_THAT(log, ElementsAre("b.I", "a.I", "pawn.I"));

    log.clear();
    Step();
    // Fixed step first, then the frame's updates, then the late updates.
    EXPECT_THAT(log, ElementsAre("b.F", "a.F", "pawn.F", "b.U", "a.U", "pawn.U", "b.L", "a.L", "pawn.L"));
}

TEST_F(LevelTest, ElementsEnabledLaterRunFirstAndAreNeverSortedAgain) {
    Build();
    pawn->gameObject()->SetActive(false);
    EXPECT_THAT(Names(), ElementsAre("a", "Planet", "b"));
    pawn->gameObject()->SetActive(true);
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    EXPECT_THAT(Names(), ElementsAre("Planet", "b", "pawn", "a"));

    log.clear();
    Step();
    EXPECT_THAT(log, ElementsAre("a.F", "pawn.F", "b.F", "a.U", "pawn.U", "b.U", "a.L", "pawn.L", "b.L"));
}

TEST_F(LevelTest, AddLevelElementNeedsAnActiveObjectAndKeepsOneEntry) {
    Build();
    Recorder* late = MakeRecorder("late", 1);
    late->gameObject()->SetActive(false);
    level->AddLevelElement(late);
    EXPECT_EQ(level->LevelElements().size(), 4u);
    late->gameObject()->SetActive(true);
    level->AddLevelElement(late);
    level->AddLevelElement(late);
    EXPECT_THAT(Names(), ElementsAre("pawn", "a", "Planet", "b", "late"));
}

TEST_F(LevelTest, AnElementMayLeaveDuringItsOwnCallAndLargerRemovalsAreSkippedSafely) {
    Build();
    // b leaves during its own update: the others still run once each.
    b->onUpdate = [this] { b->gameObject()->SetActive(false); };
    log.clear();
    Step();
    EXPECT_THAT(log, ElementsAre("b.F", "a.F", "pawn.F", "b.U", "a.U", "pawn.U", "a.L", "pawn.L"));

    // b, running first, removes itself and two entries before it: the walk then skips the
    // indexes past the shorter list instead of reading beyond it.
    b->gameObject()->SetActive(true);
    b->onUpdate = [this] {
        pawn->gameObject()->SetActive(false);
        a->gameObject()->SetActive(false);
        b->gameObject()->SetActive(false);
    };
    log.clear();
    Step();
    EXPECT_THAT(Names(), ElementsAre("Planet"));
    EXPECT_THAT(log, ElementsAre("b.F", "a.F", "pawn.F", "b.U"));
}

TEST_F(LevelTest, TheLevelTurnsThePlanetContentsEveryFrame) {
    levelObject = GameObject::Create("Level");
    level = levelObject->AddComponent<Level>();
    planet = GameObject::Create("Planet", levelObject->transform())->AddComponent<Planet>();
    GameObject* content = GameObject::Create("Rings", planet->transform());
    content->transform()->SetEulerAngles({30, 0, 0});
    planet->rotatingContent = content->transform();
    planet->rotatingTorque = {0, 90, 0};
    level->planet = planet;
    level->levelElementObjects.emplace_back(planet->gameObject());
    level->Initialize(0, nullptr, true);

    Step(8);  // one second
    // A quarter turn about the world's vertical axis, whatever the content's own tilt.
    const engine::Quaternion expected =
        engine::Quaternion::AngleAxis(90, engine::Vector3::Up()) * engine::Quaternion::Euler({30, 0, 0});
    EXPECT_GT(std::abs(engine::Quaternion::Dot(content->transform()->Rotation(), expected)), 0.9999f);
}

}  // namespace

using worldtest::Recorder;

namespace {

// The player as the level meets it: an element of pawn order that takes its record.
class TestPlayer : public Recorder, public ILevelPlayer {
public:
    PawnData* data = nullptr;
    void SetData(PawnData* record) override { data = record; }
};

// A level with three spawn points and a spawn tile, and an asset manager whose player template
// is a TestPlayer.
class LevelSpawnTest : public worldtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        AssetManager::Shutdown();
        assets = worldtest::InstallPlayerTemplate<TestPlayer>("TestPlayer");
        playerData = assets->playerData.Get();
    }
    void TearDown() override {
        AssetManager::Shutdown();
        WorldTest::TearDown();
    }

    Level* MakeLevel(bool withSpawnTile = true) {
        GameObject* root = GameObject::Create("Level");
        root->transform()->SetPosition({0, -1, 0});
        Level* level = root->AddComponent<Level>();
        for (int i = 0; i < 3; ++i) {
            GameObject* point = GameObject::Create("SpawnPoint", root->transform());
            point->transform()->SetPosition({static_cast<float>(i + 1), 0, 0});
            level->playerSpawnPoints.emplace_back(point->transform());
        }
        if (withSpawnTile) {
            GameObject* tileObject = GameObject::Create("Tile", root->transform());
            auto* tile = tileObject->AddComponent<GroundTile>();
            GameObject* point = GameObject::Create("TileSpawn", tileObject->transform());
            point->transform()->SetPosition({0, 9, 0});
            tile->pawnSpawnPoint = point->transform();
            level->playerSpawnTile = tile;
        }
        return level;
    }

    AssetData* assets = nullptr;
    PawnData* playerData = nullptr;
};

TEST_F(LevelSpawnTest, ThePlayerSpawnsAtThePendingSpawnPointElseAtTheSpawnTile) {
    struct Case {
        int pending;
        bool spawnTile;
        engine::Vector3 position;
        int spawnPointIndex;
    };
    const Case cases[] = {
        {-1, true, {0, 9, 0}, 0},   // no pending index: the tile's spawn point
        {1, true, {2, 0, 0}, 1},    // the numbered spawn point
        {5, true, {0, 9, 0}, 5},    // out of range: the tile, the index is kept
        {-1, false, {0, -1, 0}, 0}, // no tile either: the level's own place
    };
    for (const Case& c : cases) {
        WorldServices::SpawnPointIndex() = c.pending;
        Level* level = MakeLevel(c.spawnTile);
        level->Initialize(0, nullptr, true);
        auto* player = level->Player<TestPlayer>();
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->transform()->Position(), c.position) << c.pending;
        EXPECT_EQ(player->transform()->Parent(), level->transform());
        EXPECT_EQ(player->data, playerData);
        EXPECT_EQ(level->SpawnPointIndex(), c.spawnPointIndex);
        EXPECT_EQ(WorldServices::SpawnPointIndex(), -1);
        // The player is the last element object, first among the pawns, and initialised.
        EXPECT_EQ(level->LevelElementObjects().back().Get(), player->gameObject());
        EXPECT_EQ(level->LevelElements().front().Get(), static_cast<ILevelElement*>(player));
        EXPECT_TRUE(player->Initialized());
        engine::Object::DestroyImmediate(level->gameObject());
    }
}

TEST_F(LevelSpawnTest, APortalChangesLevelAndPlanetAndTheNextLevelPlacesThePlayerAtItsSpawnPoint) {
    struct Request {
        int level, planet, spawnPoint;
        float delay;
    };
    std::vector<Request> requests;
    bool controls = true;
    WorldServices::Hooks hooks;
    hooks.changeLevel = [&](int l, int p, int s, float d) {
        requests.push_back({l, p, s, d});
        WorldServices::SpawnPointIndex() = s;  // as the change of level does before the reload
    };
    hooks.toggleControls = [&](bool on) { controls = on; };
    WorldServices::SetHooks(hooks);

    Level* first = MakeLevel();
    auto* portal = GameObject::Create("Portal", first->transform())->AddComponent<Portal>();
    portal->targetLevelIndex = 3;
    portal->targetPlanetIndex = Optional<int>(2, true);
    portal->targetSpawnPointIndex = Optional<int>(2, true);
    portal->teleportDelay = 1.5f;
    first->levelElementObjects.emplace_back(portal->gameObject());
    first->Initialize(0, nullptr, true);
    EXPECT_TRUE(portal->Active());
    int started = 0;
    auto token = portal->onTeleportStarted.Subscribe([&] { ++started; });
    portal->Teleport();
    EXPECT_EQ(started, 1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].level, 2);
    EXPECT_EQ(requests[0].planet, 1);
    EXPECT_EQ(requests[0].spawnPoint, 2);
    EXPECT_EQ(requests[0].delay, 1.5f);
    EXPECT_FALSE(controls);

    // The reloaded scene's level puts the player at spawn point 2.
    engine::Object::DestroyImmediate(first->gameObject());
    Level* next = MakeLevel();
    next->Initialize(2, nullptr, true);
    EXPECT_EQ(next->Player<TestPlayer>()->transform()->Position(), (engine::Vector3{3, 0, 0}));
    EXPECT_EQ(next->SpawnPointIndex(), 2);

    // Without planet and spawn point: -1 for both.
    portal = GameObject::Create("Portal", next->transform())->AddComponent<Portal>();
    portal->targetLevelIndex = 3;
    portal->Initialize(next);
    portal->Teleport();
    EXPECT_EQ(requests.back().planet, -1);
    EXPECT_EQ(requests.back().spawnPoint, -1);
}

}  // namespace
