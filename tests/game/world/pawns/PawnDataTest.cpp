/*
 * Checks how a pawn record combines its authored values with a remote record. Setup decides which
 * tools and health are in force, SetLoot does the same for an NPC's loot, and ParseLootDrops turns
 * loot texts into products and logs what it rejects. Each fixture creates its catalogue entries,
 * boots the catalogues and then fills one record, and the tests look up text keys such as Sword1
 * or Gem in those catalogues. Setup and SetLoot run repeatedly on the same record, so each call
 * has to replace the result of the one before.
 */
#include "world/pawns/NPCData.h"
#include "world/pawns/PawnData.h"

#include "core/remote/RemotePawns.h"
#include "engine/core/Debug.h"
#include "game/CatalogueFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::LogCapture;
using engine::LogType;

// Unwraps the references so that whole lists compare with ==: the same records, in the same order,
// with duplicates counted.
std::vector<ToolData*> Tools(const std::vector<engine::Ref<ToolData>>& tools) {
    std::vector<ToolData*> raw;
    for (const auto& tool : tools) raw.push_back(tool.Get());
    return raw;
}

class PawnDataTest : public ::testing::Test {
protected:
    PawnDataTest() {
        axe = &catalogues.Tool("Axe1", ToolType::Axe, 0);
        sword = &catalogues.Tool("Sword1", ToolType::Sword, 0);
        catalogues.Boot("Planet1");
        troll.healthRange = RangeF(20, 30);
        troll.healthRegenerationRate = 2;
        troll.toolsDefault.emplace_back(axe);
    }

    qv::test::Catalogues catalogues;
    ToolData* axe = nullptr;
    ToolData* sword = nullptr;
    PawnData troll;
};

TEST_F(PawnDataTest, WithoutARemoteRecordTheAuthoredToolsAndHealthAreInForce) {
    // Health data does not exist until Setup has run, even for a record with authored values.
    EXPECT_EQ(troll.HealthData(), nullptr);
    troll.Setup(nullptr, catalogues.assets);
    EXPECT_EQ(Tools(troll.ToolsDefault()), std::vector<ToolData*>{axe});
    const PawnHealthData* health = troll.HealthData();
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->HealthRange(), RangeF(20, 30));
    EXPECT_EQ(health->RegenerationRate(), 2);
    // The fixture sets neither delay, so 1 and 3 are the record's own defaults.
    EXPECT_EQ(health->RegenerationDelay(), 1);
    EXPECT_EQ(health->HealthBarDisappearDelay(), 3);
}

TEST_F(PawnDataTest, RemoteHealthNeedsBothBoundsAndRemoteToolsNeedOneKnownKey) {
    struct Case {
        const char* tools;
        std::optional<PawnHealthData> health;
        std::vector<ToolData*> expectedTools;
        float expectedMin;
    };
    // Tools and health are decided separately. The first list drops the unknown key but keeps
    // order and the duplicate: sword, sword, axe. A bound of 0 at either end, as in 0..60 or
    // 50..0, rejects the remote health as a whole, so the minimum is the authored 20. The last
    // case mixes a remote tool with authored health.
    const std::vector<Case> cases{
        {"Sword1;Nothing;Sword1;Axe1", PawnHealthData(RangeF(50, 60), 0, 0, 0), {sword, sword, axe}, 50},
        {"", PawnHealthData(RangeF(0, 60), 0, 0, 0), {axe}, 20},
        {"Nothing;", PawnHealthData(RangeF(50, 0), 0, 0, 0), {axe}, 20},
        {"Sword1", std::nullopt, {sword}, 20},
    };
    for (const Case& c : cases) {
        RemotePawnData remote;
        remote.n = troll.pawnName;
        remote.t = c.tools;
        remote.d = c.health;
        // The record is reused, so a fallback must reach the authored values and not the previous
        // case's: the second case expects the axe and 20 right after the sword and 50.
        troll.Setup(&remote, catalogues.assets);
        EXPECT_EQ(Tools(troll.ToolsDefault()), c.expectedTools) << c.tools;
        EXPECT_EQ(troll.HealthData()->HealthRange().min, c.expectedMin) << c.tools;
    }
}

class NPCDataTest : public ::testing::Test {
protected:
    NPCDataTest() {
        coin = &catalogues.Product("Coin");
        gem = &catalogues.Product("Gem");
        catalogues.Boot("Planet1");
        Products authored;
        authored.products.emplace_back(gem, 1);
        bandit.lootDrops = Optional<std::vector<Products>>({authored}, true);
    }

    qv::test::Catalogues catalogues;
    ProductData* coin = nullptr;
    ProductData* gem = nullptr;
    NPCData bandit;
};

TEST_F(NPCDataTest, RemoteLootHasOneAlternativePerTextAndNullRestoresTheAuthoredLoot) {
    LootDropRemoteData remote;
    remote.n = "Bandit";
    // A semicolon separates entries and a comma separates key from amount, so the first text is
    // one alternative of 3 coins and 2 gems.
    remote.l = {"Coin,3;Gem,2", "Gem,1"};
    bandit.SetLoot(&remote, catalogues.levelAssets);
    ASSERT_TRUE(bandit.LootDrops().Enabled());
    const std::vector<Products>& loot = bandit.LootDrops().Value();
    ASSERT_EQ(loot.size(), 2u);
    ASSERT_EQ(loot[0].products.size(), 2u);
    EXPECT_EQ(loot[0].products[0].productData.Get(), coin);
    EXPECT_EQ(loot[0].products[0].amount, 3);
    EXPECT_EQ(loot[0].products[1].productData.Get(), gem);
    EXPECT_EQ(loot[1].products.size(), 1u);

    // The authored loot is a single gem entry, so one alternative starting with a gem cannot be
    // left over from the remote loot, which began with a coin.
    bandit.SetLoot(nullptr, catalogues.levelAssets);
    ASSERT_TRUE(bandit.LootDrops().Enabled());
    ASSERT_EQ(bandit.LootDrops().Value().size(), 1u);
    EXPECT_EQ(bandit.LootDrops().Value()[0].products[0].productData.Get(), gem);
}

TEST_F(NPCDataTest, BadLootEntriesAreDroppedOrCountZero) {
    LogCapture log;
    // Of the five entries in the first text, Ruby (unknown key) and the bare Gem (no amount) are
    // dropped. "7 apples" and -5 keep their product with amount 0. In "Coin, 4 ,x" the spaces and
    // the third field are ignored, giving 4.
    const auto loot = NPCData::ParseLootDrops({"Coin,7 apples;Ruby,2;Gem;Gem,-5;Coin, 4 ,x", ""},
                                              catalogues.levelAssets, "Bandit");
    ASSERT_TRUE(loot.Enabled());
    ASSERT_EQ(loot.Value().size(), 2u);
    const std::vector<ProductInfo>& first = loot.Value()[0].products;
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].amount, 0);  // not a number: adds nothing
    EXPECT_EQ(first[1].productData.Get(), gem);
    EXPECT_EQ(first[1].amount, 0);
    EXPECT_EQ(first[2].amount, 4);
    EXPECT_TRUE(loot.Value()[1].products.empty());
    EXPECT_TRUE(log.Contains("the amount of Coin is not a number; 0 is used", LogType::Warning));
    EXPECT_TRUE(log.Contains("product key Ruby names no product; skipped", LogType::Warning));
    EXPECT_TRUE(log.Contains("entry Gem has no amount; skipped", LogType::Warning));
    EXPECT_TRUE(log.Contains("the amount of Gem is negative; 0 is used", LogType::Warning));
}

}  // namespace
