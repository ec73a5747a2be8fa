/*
 * Checks how the level catalogue tunes resources, pawns and refineries from remote documents and
 * how it looks entries up. The fixture adds three resources before each test; the test adds what
 * else it needs, fills in the remote or override text, and calls Boot with a level key. Boot
 * applies the documents and picks the tuning of that level. Calling Setup again with another key
 * picks afresh from the tuning already read. Faulty documents and keys end in warnings, not in a
 * failed boot.
 */
#include "core/assets/LevelAssetsData.h"

#include "engine/core/Debug.h"
#include "game/CatalogueFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::LogCapture;
using engine::LogType;

// Holds the awkward cases together: Planet1 listed twice within Wood, Wood itself listed twice,
// and Gold, which the fixture does not have. Rock is left out so that it must keep its own values.
constexpr const char* RESOURCES = R"({"remoteResources":[
    {"k":"Wood","l":[{"l":"Planet1","t":1,"h0":8,"h1":8,"r0":5,"r1":6,"g0":2,"g1":3},
                     {"l":"Planet1","t":9},
                     {"l":"Planet2","t":2,"h0":20,"h1":30}]},
    {"k":"Wood","l":[{"l":"Planet3","t":7}]},
    {"k":"Gold","l":[{"l":"Planet1","t":4}]}]})";

class LevelAssetsDataTest : public ::testing::Test {
protected:
    LevelAssetsDataTest() {
        // The pointers refer to entries held by the catalogues and own nothing. Rock2 has the same
        // type as Rock, which gives lookups by type a second candidate to pass over.
        wood = &catalogues.Resource("Wood", ResourceType::Wood);
        rock = &catalogues.Resource("Rock", ResourceType::Rock, ToolType::Pickaxe);
        catalogues.Resource("Rock2", ResourceType::Rock, ToolType::Pickaxe);
    }

    qv::test::Catalogues catalogues;
    ResourceData* wood = nullptr;
    ResourceData* rock = nullptr;
};

TEST_F(LevelAssetsDataTest, ResourcesTakeTheFirstEntryOfTheirKeyAndTheChosenLevelsTuning) {
    catalogues.remote.remoteResources = RESOURCES;
    LogCapture log;
    catalogues.Boot("Planet1");
    EXPECT_EQ(wood->CurrentLevelData()->ToolTier(), 1);  // the first of two entries for the level
    EXPECT_EQ(wood->CurrentLevelData()->Health(), RangeF(8, 8));
    // The first Wood entry has three rows; dropping the second Planet1 row leaves Planet1 and
    // Planet2. Merging in the repeated Wood entry would have added Planet3.
    EXPECT_EQ(wood->LevelData().size(), 2u);  // the repeated "Wood" entry is not used
    EXPECT_EQ(rock->CurrentLevelData()->Health(), RangeF(6, 6));  // no entry: the asset's own values
    EXPECT_TRUE(log.Contains("Remote remoteResources: key Wood is repeated; the first entry is used", LogType::Warning));
    EXPECT_TRUE(log.Contains("resource Wood lists level Planet1 more than once", LogType::Warning));
    EXPECT_TRUE(log.Contains("Remote remoteResources: key Gold names no resource", LogType::Warning));

    catalogues.levelAssets.Setup("Planet2", catalogues.assets);  // the next level's boot
    EXPECT_EQ(wood->CurrentLevelData()->ToolTier(), 2);
    // Planet3 appears only in the ignored second Wood entry, with a tier of 7, so the tier falls
    // back to the asset's own 0.
    catalogues.levelAssets.Setup("Planet3", catalogues.assets);
    EXPECT_EQ(wood->CurrentLevelData()->ToolTier(), 0);
}

TEST_F(LevelAssetsDataTest, ResourcesComeFromTheDebugOverrideElseTheRemoteDocumentElseTheAsset) {
    catalogues.remote.remoteResources = RESOURCES;
    // Names only Rock. Wood's tier of 0 below, where the remote document says 1, shows that the
    // two documents are not merged.
    catalogues.overrides.levelResourcesJSON = R"({"remoteResources":[{"k":"Rock","l":[{"l":"Planet1","t":5}]}]})";
    catalogues.Boot("Planet1");
    EXPECT_EQ(rock->CurrentLevelData()->ToolTier(), 5);
    EXPECT_EQ(wood->CurrentLevelData()->ToolTier(), 0);  // the remote document is not read at all
}

TEST_F(LevelAssetsDataTest, LookupsByKeyAndByTypeTakeTheFirstMatch) {
    // Has no resource data, so it can be found by key but must never match a type, not even None.
    ProductData& none = catalogues.Product("Chest");
    ProductData& rockProduct = catalogues.Product("RockP", rock);
    catalogues.Product("RockP2", rock);
    catalogues.Boot("Planet1");
    const LevelAssetsData& level = catalogues.levelAssets;
    EXPECT_EQ(level.GetResourceData("Wood"), wood);
    EXPECT_EQ(level.GetResourceData("wood"), nullptr);
    EXPECT_EQ(level.GetResourceData(""), nullptr);
    EXPECT_EQ(level.GetResourceData(ResourceType::Rock), rock);
    EXPECT_EQ(level.GetResourceData(ResourceType::Crab), nullptr);
    EXPECT_EQ(level.GetProductData("Chest"), &none);
    EXPECT_EQ(level.GetProductData("Nothing"), nullptr);
    EXPECT_EQ(level.GetProductData(ResourceType::Rock), &rockProduct);
    EXPECT_EQ(level.GetProductData(ResourceType::Wood), nullptr);
    EXPECT_EQ(level.GetProductData(ResourceType::None), nullptr);  // a product without resource data has no type
}

TEST_F(LevelAssetsDataTest, PawnsWithoutARemoteEntryStillGetTheirLoot) {
    ProductData& coin = catalogues.Product("Coin");
    NPCData& troll = catalogues.Pawn<NPCData>("Troll");
    PawnData& player = catalogues.Pawn("Player");
    troll.healthRange = RangeF(40, 40);
    // Tunes only the player. The troll has loot in the next document but no entry here, so it has
    // to keep its own 40 to 40 and still receive the loot.
    catalogues.remote.remotePawnsData = R"({"remotePawnsData":[{"n":"Player","t":"","d":{"h0":90,"h1":95}}]})";
    // A loot text is a product key and an amount, so "Coin,5" becomes five Coin.
    catalogues.remote.remotePawnLootDrops = R"({"remotePawnLootDrops":[{"n":"Troll","l":["Coin,5"]},{"n":"Ghost","l":[]}]})";
    LogCapture log;
    catalogues.Boot("Planet1");
    EXPECT_EQ(troll.HealthData()->HealthRange(), RangeF(40, 40));
    EXPECT_EQ(player.HealthData()->HealthRange(), RangeF(90, 95));
    ASSERT_TRUE(troll.LootDrops().Enabled());
    EXPECT_EQ(troll.LootDrops().Value().at(0).products.at(0).productData.Get(), &coin);
    EXPECT_EQ(troll.LootDrops().Value()[0].products[0].amount, 5);
    EXPECT_TRUE(log.Contains("Remote remotePawnLootDrops: key Ghost names no pawn", LogType::Warning));
}

TEST_F(LevelAssetsDataTest, RefineriesTakeTheirRemoteTiersAtSetup) {
    ProductData& plank = catalogues.Product("Plank");
    RefineryData& saw = catalogues.Refinery("Saw", RefineryType::Wood);
    // The tier makes 2 Plank from 5 Wood. The second Saw entry has no tiers; if it won over the
    // first, there would be no products to find.
    catalogues.remote.remoteRefineries =
        R"({"remoteRefineries":[{"k":"Saw","t":[{"pk":"Plank","c":2,"r":[{"k":"Wood","c":5}]}]},{"k":"Saw","t":[]}]})";
    catalogues.Boot("Planet1");
    ASSERT_NE(saw.GetProducts(0), nullptr);
    EXPECT_EQ(saw.GetProducts(0)->at(0).productData.Get(), &plank);
    EXPECT_EQ(saw.GetRequirements(0)->at(0).resources.at(0).resourceData.Get(), wood);
    // No tiers for ads are given, neither remote nor authored, so the result is null and callers
    // have to check for it.
    EXPECT_EQ(saw.GetProductsForAd(0), nullptr);
}

TEST_F(LevelAssetsDataTest, DocumentsThatAreNotJsonCountAsEmpty) {
    catalogues.remote.remoteResources = "not json";
    // Well-formed JSON, but an array where an object is expected; it is reported as unreadable
    // just like broken text.
    catalogues.remote.remotePawnsData = "[1]";
    catalogues.remote.remoteRefineries = "";
    PawnData& player = catalogues.Pawn("Player");
    LogCapture log;
    catalogues.Boot("Planet1");
    EXPECT_EQ(wood->CurrentLevelData()->Health(), RangeF(6, 6));
    EXPECT_EQ(player.HealthData()->HealthRange(), RangeF(10, 10));
    EXPECT_TRUE(log.Contains("Remote remoteResources could not be read", LogType::Warning));
    EXPECT_TRUE(log.Contains("Remote remotePawnsData could not be read", LogType::Warning));
    EXPECT_TRUE(log.Contains("Remote remoteRefineries could not be read", LogType::Warning));
}

}  // namespace
