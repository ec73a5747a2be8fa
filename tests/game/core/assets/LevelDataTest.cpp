/*
 * Checks how a level's description is built from its index, info, type and the remote texts.
 * Initialize does the work: it composes the object's name, parses the disabled gangs, and turns
 * the construction stages into requirements that point at catalogue resources. The fixture
 * therefore boots a catalogue with two resources before any level is initialized.
 */
#include "core/assets/LevelData.h"

#include "engine/core/Debug.h"
#include "game/CatalogueFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::LogCapture;
using engine::LogType;

class LevelDataTest : public ::testing::Test {
protected:
    LevelDataTest() {
        k1 = &catalogues.Resource("K1", ResourceType::Wood);
        k2 = &catalogues.Resource("K2", ResourceType::Rock);
        catalogues.Boot("K");
    }

    qv::test::Catalogues catalogues;
    ResourceData* k1 = nullptr;
    ResourceData* k2 = nullptr;
    LevelData level;
};

TEST_F(LevelDataTest, DescribesTheLevelAndNamesItsObject) {
    level.Initialize(7, LevelInfo("K", "Island"), LevelType::Random, nullptr, "", catalogues.levelAssets);
    // The name is the type, the key and the index in brackets.
    EXPECT_EQ(level.name, "RandomLevel_K (7)");
    EXPECT_EQ(level.Index(), 7);
    EXPECT_EQ(level.Key(), "K");
    EXPECT_EQ(level.Prefab(), "Island");
    EXPECT_EQ(level.Type(), LevelType::Random);
    EXPECT_TRUE(level.ConstructionOverrides().empty());
    EXPECT_TRUE(level.DisabledGangs().empty());

    LevelData manual;
    // The remote level's second text, "Planet1", becomes the prefab.
    manual.Initialize(0, LevelInfo(RemoteLevel{"L1", "Planet1"}), LevelType::Manual, nullptr, "", catalogues.levelAssets);
    EXPECT_EQ(manual.name, "ManualLevel_L1 (0)");
    EXPECT_EQ(manual.Prefab(), "Planet1");
}

TEST_F(LevelDataTest, DisabledGangsAreTheIntegerPartsOfTheText) {
    level.Initialize(0, LevelInfo("K", "P"), LevelType::Manual, nullptr, "2;x;4", catalogues.levelAssets);
    // 2 is Troll and 4 is Bandit; x is left out without shifting the others.
    EXPECT_EQ(level.DisabledGangs(), (std::vector<Gang>{Gang::Troll, Gang::Bandit}));
    level.SetDisabledGangs({});
    EXPECT_TRUE(level.DisabledGangs().empty());
}

TEST_F(LevelDataTest, ConstructionOverridesCarryTheParsedStages) {
    std::vector<ConstructionStagesRemoteData> remote(2);
    remote[0].i = 3;
    remote[0].u = 1;
    // Each text is one stage, with its entries split by semicolons and key and amount by a comma.
    // The blank stage must stay in the list, or the third would move into its place.
    remote[0].s = {"K1,10;K2,abc", "", "K9,4;K1;K2, 6 "};
    remote[1].i = 8;
    LogCapture log;
    level.Initialize(1, LevelInfo("K", "P"), LevelType::Manual, &remote, "", catalogues.levelAssets);

    const auto& overrides = level.ConstructionOverrides();
    ASSERT_EQ(overrides.size(), 2u);
    EXPECT_EQ(overrides[0].elementID, 3);
    EXPECT_EQ(overrides[0].initiallyUnlockedStage, 1);
    ASSERT_EQ(overrides[0].stageRequirements.size(), 3u);
    const auto& first = overrides[0].stageRequirements[0].resources;
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].resourceData.Get(), k1);
    EXPECT_EQ(first[0].amount, 10);
    EXPECT_EQ(first[1].resourceData.Get(), k2);
    // An unreadable amount keeps the entry with 0, unlike a missing amount, which drops it.
    EXPECT_EQ(first[1].amount, 0);  // not a number
    EXPECT_TRUE(overrides[0].stageRequirements[1].resources.empty());
    const auto& third = overrides[0].stageRequirements[2].resources;
    ASSERT_EQ(third.size(), 1u);  // an unknown key and an entry without amount are skipped
    EXPECT_EQ(third[0].resourceData.Get(), k2);
    // The spaces around the 6 are ignored.
    EXPECT_EQ(third[0].amount, 6);
    EXPECT_TRUE(overrides[1].stageRequirements.empty());
    EXPECT_TRUE(log.Contains("resource key K9 names no resource; skipped", LogType::Warning));
    EXPECT_TRUE(log.Contains("entry K1 has no amount; skipped", LogType::Warning));
    EXPECT_TRUE(log.Contains("the amount of K2 is not a number; 0 is used", LogType::Warning));
}

}  // namespace
