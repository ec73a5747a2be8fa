/*
 * Checks how the asset catalogue finds tools, armors and environments, and which source their
 * stats come from. Each test adds entries to the fixture's catalogues, calls Boot, and only then
 * reads through the asset catalogue. The stats test boots the same entries three times with
 * different remote and override documents, so a later boot has to replace what an earlier one
 * chose. Where a warning is expected, a log capture is opened before the boot or lookup that
 * should write it.
 */
#include "core/assets/AssetData.h"

#include "engine/core/Debug.h"
#include "game/CatalogueFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::LogCapture;
using engine::LogType;

class AssetDataTest : public ::testing::Test {
protected:
    qv::test::Catalogues catalogues;
};

TEST_F(AssetDataTest, ToolByTypeAndLevelTakesTheHighestAtOrBelowAndTheFirstAmongEquals) {
    ToolData& axe1 = catalogues.Tool("Axe1", ToolType::Axe, 1);
    catalogues.Tool("Axe3", ToolType::Axe, 3);
    ToolData& axe2a = catalogues.Tool("Axe2a", ToolType::Axe, 2);
    catalogues.Tool("Axe2b", ToolType::Axe, 2);
    ToolData& pick5 = catalogues.Tool("Pick5", ToolType::Pickaxe, 5);
    catalogues.Boot("Planet1");
    const AssetData& assets = catalogues.assets;

    // The axes sit at levels 1, 3, 2 and 2. Asking for 2 passes Axe3 by and gives Axe2a, which was
    // added before Axe2b; asking for 0 gives null, because the lowest axe is level 1.
    EXPECT_EQ(assets.GetToolData(ToolType::Axe, 2), &axe2a);
    EXPECT_EQ(assets.GetToolData(ToolType::Axe, 1), &axe1);
    EXPECT_EQ(assets.GetToolData(ToolType::Axe, 0), nullptr);
    EXPECT_EQ(assets.GetToolData(ToolType::Axe, 99)->key, "Axe3");
    EXPECT_EQ(assets.GetToolData(ToolType::Pickaxe, 9), &pick5);
    EXPECT_EQ(assets.GetToolData(ToolType::Sword, 9), nullptr);
}

TEST_F(AssetDataTest, LookupsByKeyGiveNullForAbsentKeys) {
    ToolData& axe = catalogues.Tool("Axe", ToolType::Axe, 0);
    ArmorData& helmet = catalogues.Armor("Helmet1", ArmorType::Helmet, 0);
    ArmorData& helmet2 = catalogues.Armor("Helmet2", ArmorType::Helmet, 2);
    EnvironmentData& snow = catalogues.Environment("Snow");
    catalogues.Boot("Planet1");
    const AssetData& assets = catalogues.assets;

    EXPECT_EQ(assets.GetToolData("Axe"), &axe);
    EXPECT_EQ(assets.GetToolData("axe"), nullptr);  // keys are case-sensitive
    EXPECT_EQ(assets.GetToolData(""), nullptr);
    EXPECT_EQ(assets.GetArmorData("Helmet1"), &helmet);
    EXPECT_EQ(assets.GetArmorData("Chest"), nullptr);
    // The helmets have levels 0 and 2, so a request for level 1 falls back to the level 0 one. A
    // type without entries gives null, not an armor of another type.
    EXPECT_EQ(assets.GetArmorData(ArmorType::Helmet, 1), &helmet);
    EXPECT_EQ(assets.GetArmorData(ArmorType::Helmet, 2), &helmet2);
    EXPECT_EQ(assets.GetArmorData(ArmorType::Chestplate, 2), nullptr);
    EXPECT_EQ(assets.GetEnvironment("Snow"), &snow);
    EXPECT_EQ(assets.GetEnvironment("Default"), nullptr);
    EXPECT_EQ(assets.DefaultEnvironmentKey(), "Default");
}

TEST_F(AssetDataTest, ToolsFromStringKeepOrderAndRepeatsAndSkipOtherParts) {
    ToolData& a = catalogues.Tool("A", ToolType::Axe, 0);
    catalogues.Boot("Planet1");
    LogCapture log;
    // A is found twice and stays twice, while X is dropped with a warning, so three parts give two
    // tools.
    const auto tools = catalogues.assets.GetToolsDataFromString("A;X;A");
    ASSERT_EQ(tools.size(), 2u);
    EXPECT_EQ(tools[0].Get(), &a);
    EXPECT_EQ(tools[1].Get(), &a);
    EXPECT_TRUE(log.Contains("Tool key X names no tool; skipped", LogType::Warning));
    EXPECT_TRUE(catalogues.assets.GetToolsDataFromString("").empty());
    EXPECT_TRUE(catalogues.assets.GetToolsDataFromString(";;").empty());
}

TEST_F(AssetDataTest, StatsComeFromTheDebugOverrideElseTheRemoteDocumentElseTheAsset) {
    ToolData& axe = catalogues.Tool("Axe", ToolType::Axe, 0);
    ToolData& pick = catalogues.Tool("Pick", ToolType::Pickaxe, 0);
    ArmorData& helmet = catalogues.Armor("Helmet", ArmorType::Helmet, 0);
    helmet.healthBuff = 3;

    catalogues.Boot("Planet1");  // authored: nothing remote
    EXPECT_EQ(axe.ToolStats()->Damage(), RangeF(1, 1));
    EXPECT_EQ(helmet.ArmorStats()->HealthBuff(), 3);

    // d0 and d1 become the low and high end of the damage. The second Axe entry, with a d0 of 9,
    // must lose to the first, and Pick has no d at all.
    catalogues.remote.remoteToolStatsData =
        R"({"remoteToolStatsData":[{"k":"Axe","d":{"d0":4,"d1":6}},{"k":"Axe","d":{"d0":9}},{"k":"Pick"}]})";
    catalogues.remote.remoteArmorStatsData = R"({"remoteArmorStatsData":[{"k":"Helmet","d":{"hb":10}}]})";
    {
        LogCapture log;
        catalogues.Boot("Planet1");  // remote
        EXPECT_TRUE(log.Contains("Remote remoteToolStatsData: key Axe is repeated; the first entry is used",
                                 LogType::Warning));
    }
    EXPECT_EQ(axe.ToolStats()->Damage(), RangeF(4, 6));
    EXPECT_EQ(axe.ToolStats()->HolsterDelay(), RangeF(0, 0));  // a remote record replaces the stats whole
    EXPECT_EQ(pick.ToolStats()->Damage(), RangeF(1, 1));      // an entry without stats keeps the asset's
    EXPECT_EQ(helmet.ArmorStats()->HealthBuff(), 10);

    // The source is chosen per document, not per key. This override names only Pick, so Axe drops
    // to its own 1 to 1 instead of the remote 4 to 6. Armor stats come from a separate document,
    // so the helmet keeps its remote 10.
    catalogues.overrides.toolStatsJSON = R"({"remoteToolStatsData":[{"k":"Pick","d":{"d0":7,"d1":7}}]})";
    catalogues.Boot("Planet1");  // debug override: the remote tool stats no longer count
    EXPECT_EQ(axe.ToolStats()->Damage(), RangeF(1, 1));
    EXPECT_EQ(pick.ToolStats()->Damage(), RangeF(7, 7));
    EXPECT_EQ(helmet.ArmorStats()->HealthBuff(), 10);
}

TEST_F(AssetDataTest, BadDocumentsAndUnknownOrRepeatedKeysLeaveTheBootRunning) {
    ToolData& first = catalogues.Tool("Axe", ToolType::Axe, 0);
    ToolData& second = catalogues.Tool("Axe", ToolType::Axe, 1);
    // A null entry in the list, which the boot has to pass over.
    catalogues.assets.tools.emplace_back(nullptr);
    catalogues.remote.remoteToolStatsData = R"({"remoteToolStatsData":[{"k":"Hammer","d":{"d0":3}}]})";
    catalogues.remote.remoteArmorStatsData = "{oops";
    LogCapture log;
    catalogues.Boot("Planet1");
    EXPECT_EQ(catalogues.assets.GetToolData("Axe"), &first);
    EXPECT_TRUE(log.Contains("Tools: key Axe is repeated; the first entry is used", LogType::Warning));
    EXPECT_TRUE(log.Contains("Remote remoteToolStatsData: key Hammer names no tool", LogType::Warning));
    EXPECT_TRUE(log.Contains("Remote remoteArmorStatsData could not be read", LogType::Warning));
    ASSERT_NE(second.ToolStats(), nullptr);  // every listed tool is set up
}

}  // namespace
