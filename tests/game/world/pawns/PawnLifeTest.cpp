// Deaths and respawns: the player's respawn at its spawn pose, NPC loot by killer, death listeners
// that last one death and are dropped with a pool return, and pawns without a skin.
#include "PawnTestSupport.h"

namespace pawntest {
namespace {

using engine::Vector3;

// Gives every test a ten-health troll whose loot is five WoodPile products, worth five Wood in the
// save, and records each switch of the controls in order. Payment can then be read from the saved
// Wood, and a respawn from the recorded switches.
class PawnLifeTest : public PawnTest {
protected:
    void SetUp() override {
        PawnTest::SetUp();
        WorldServices::Hooks hooks;
        hooks.toggleControls = [this](bool on) { controls.push_back(on); };
        WorldServices::SetHooks(std::move(hooks));
        wood = &catalogues.Resource("Wood", ResourceType::Wood);
        woodProduct = &catalogues.Product("WoodPile", wood);
        trollData = &Record<NPCData>("Troll", Gang::Troll, PawnType::Enemy, 10);
        Products loot;
        loot.products.emplace_back(woodProduct, 5);
        trollData->lootDrops = Optional<std::vector<Products>>({loot}, true);
        // Assigning lootDrops only fills in the authored loot; the null remote record puts it in
        // force.
        trollData->SetLoot(nullptr, catalogues.levelAssets);
    }

    static int Wood() { return Save::ItemData().GetResource(ResourceType::Wood, false)->amount; }

    std::vector<bool> controls;
    ResourceData* wood = nullptr;
    ProductData* woodProduct = nullptr;
    NPCData* trollData = nullptr;
};

TEST_F(PawnLifeTest, ADeadPlayerStandsAtItsSpawnPoseTwoSecondsLaterWithFullHealthAndControls) {
    Player* player = MakePlayer(Record("Player", Gang::Player, PawnType::Player, 40), TileDirection(8));
    const Vector3 spawn = player->Movement()->SpawnPosition();
    int respawns = 0;
    auto token = EventManager::Events().OnPlayerRespawn().Subscribe([&] { ++respawns; });
    for (int i = 0; i < 10; ++i) {
        player->Movement()->MoveInDirection({0, 0, 1}, 1, false);
        Step();
    }
    // Without this distance the later check against the spawn position would pass even if the
    // respawn moved nothing.
    ASSERT_GT((player->transform()->Position() - spawn).Magnitude(), 1.0f);

    player->Damage(100, AttackType::Melee, nullptr);
    const float death = engine::Time::Time();
    EXPECT_FALSE(player->Alive());
    EXPECT_FALSE(player->SkinSet());
    EXPECT_EQ(controls, std::vector<bool>{false});
    // Were this second request honoured, its 0.1 s delay would have the player back well before
    // the check at 1.9 s.
    player->Respawn(0.1f, nullptr);  // ignored while respawning
    RunUntil(death + 1.9f);
    EXPECT_FALSE(player->Alive());
    EXPECT_EQ(respawns, 0);
    // The two checks bracket the two-second delay. Frames last 1/32 s, so 0.05 s leaves room for
    // just one or two of them.
    RunUntil(death + 2.05f);
    EXPECT_TRUE(player->Alive());
    EXPECT_TRUE(player->SkinSet());
    EXPECT_EQ(player->Health()->HealthCurrent(), 40);
    EXPECT_LT((player->transform()->Position() - spawn).Magnitude(), 0.3f);
    EXPECT_EQ(controls, (std::vector<bool>{false, true}));
    EXPECT_EQ(respawns, 1);
    EXPECT_FALSE(player->Respawning());
}

TEST_F(PawnLifeTest, AnNPCPaysItsLootOnlyToALiveKillerOfThePlayersGang) {
    PawnData& playerData = Record("Player", Gang::Player, PawnType::Player);
    PawnData& friendData = Record("Ally", Gang::Player, PawnType::Friend);
    NPCData& banditData = Record<NPCData>("Bandit", Gang::Bandit, PawnType::Enemy);
    Player* player = MakePlayer(playerData, TileDirection(50));
    Player* ally = MakePlayer(friendData, TileDirection(52));
    Enemy* bandit = MakeEnemy(banditData, TileDirection(54));
    struct Case {
        Pawn* killer;
        bool killerDead;
        int paid;
    };
    // In order: no killer, a killer of another gang, an ally that is dead by the time of the kill,
    // the same ally alive, and the player. The ally is a Friend and not the player, so the gang is
    // what counts.
    const Case cases[] = {{nullptr, false, 0}, {bandit, false, 0}, {ally, true, 0}, {ally, false, 5}, {player, false, 5}};
    int tile = 60;
    int expected = Wood();
    for (const Case& c : cases) {
        // Each case needs a fresh victim, placed three tile indices further on: 63, 66, 69, 72,
        // 75.
        Enemy* troll = MakeEnemy(*trollData, TileDirection(tile += 3));
        if (c.killer && c.killerDead) c.killer->Health()->SetHealth(0, AttackType::None, nullptr, false);
        troll->Damage(100, AttackType::Melee, c.killer);
        // Wood stays in the save between cases, so the expectation accumulates: 0, 0, 0, 5, then
        // 10 above the starting amount.
        expected += c.paid;
        EXPECT_EQ(Wood(), expected) << tile;
        // The next case uses the same ally as a live killer, so its health has to be restored
        // here.
        if (c.killer && c.killerDead) c.killer->Health()->SetFullHealth();
    }
}

TEST_F(PawnLifeTest, ADeathListenerHearsOneDeathAndAPoolReturnDropsTheListenersOfTheLastOwner) {
    Enemy* troll = MakeEnemy(*trollData, TileDirection(70));
    std::vector<AttackType> heard;
    troll->OnDeathEvent().AddListener([&](AttackType type) { heard.push_back(type); });
    troll->Kill();
    EXPECT_EQ(heard, std::vector<AttackType>{AttackType::None});
    // Refilling the health brings the same body back to life, so the second Kill is a real death;
    // the count stays at one because the first death removed the listener.
    troll->Health()->SetFullHealth();
    troll->Kill();
    EXPECT_EQ(heard.size(), 1u);

    // A pooled body given back without dying: its next owner's death reaches no stale listener.
    trollData->prefab = troll->gameObject();
    Pawn* body = PoolManager::Spawn(troll, 1, 1);
    ASSERT_NE(body, nullptr);
    int stale = 0;
    body->OnDeathEvent().AddListener([&](AttackType) { ++stale; });
    // The body goes back alive, so no death has cleared the listener; only the return itself can
    // drop it.
    PoolManager::Return(troll, body);
    Pawn* again = PoolManager::Spawn(troll, 1, 1);
    // The pool must hand out the same body, otherwise the listener count below would prove
    // nothing.
    ASSERT_EQ(again, body);
    // A body from the pool gets its record and its place in the level before Initialize, and can
    // then die like any other.
    again->SetData(trollData);
    planet.level->AddLevelElement(again);
    again->Initialize(planet.level);
    again->Kill();
    EXPECT_EQ(stale, 0);
}

TEST_F(PawnLifeTest, APawnWithoutASkinTakesHitsDebuffsAndDeathAndSkipsItsFrames) {
    NPCData& bare = Record<NPCData>("Bare", Gang::Troll, PawnType::Enemy, 100);
    bare.skinPrefab = nullptr;
    Enemy* pawn = MakeEnemy(bare, TileDirection(75));
    EXPECT_FALSE(pawn->SkinSet());
    pawn->Damage(10, AttackType::Melee, nullptr);
    pawn->Health()->ActivateDebuff(PawnDebuffType::Fire);
    // This call and the next have no expectation of their own; without a skin they only have to
    // return.
    pawn->Movement()->AddForce({0, 3, 0});
    pawn->Inventory()->UseTool(ToolType::Axe);
    Step(10);
    // 100 less 10 for the hit and 10 for the fire's immediate tick, a tenth of full health.
    EXPECT_EQ(pawn->Health()->HealthCurrent(), 80);  // the fire ticked once; no frames ran after
    pawn->Kill();
    EXPECT_FALSE(pawn->Alive());
}

}  // namespace
}  // namespace pawntest
