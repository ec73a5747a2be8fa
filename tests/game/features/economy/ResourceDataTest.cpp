/*
 * Checks which level record a resource's data puts in force. Setup looks for the level's key among
 * the entries and uses that record; without a match it falls back to the asset's own values, under
 * an empty key. Until the first Setup there is no current record.
 */
#include "features/economy/ResourceData.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

namespace {

ResourceLevelData Entry(const char* level, int tool, float health) {
    ResourceLevelData entry(tool, RangeF(health, health), RangeF(3, 4), RangeF(0.5f, 2));
    entry.l = level;
    return entry;
}

TEST(ResourceDataTest, WithoutAnEntryForTheLevelTheAssetsOwnValuesAreInForce) {
    ResourceData wood;
    // The entry is keyed by another level, so the lookup for Planet1 misses it.
    wood.LevelData().emplace("Other", Entry("Other", 2, 8));
    EXPECT_EQ(wood.CurrentLevelData(), nullptr);

    wood.Setup("Planet1");
    const ResourceLevelData* current = wood.CurrentLevelData();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->LevelKey(), "");
    EXPECT_EQ(current->ToolTier(), 0);
    EXPECT_EQ(current->Health(), RangeF(6, 6));
    EXPECT_EQ(current->RegenerationRate(), RangeF(10, 10));
    EXPECT_EQ(current->ResourcesPerDamage(), RangeF(1, 1));

    wood.requiredToolLevel = 1;  // a fresh fallback record at every set-up
    wood.Setup("Planet1");
    EXPECT_EQ(wood.CurrentLevelData()->ToolTier(), 1);
}

TEST(ResourceDataTest, TheLevelsEntryIsInForceAndEqualBoundsNeedNoDraw) {
    ResourceData rock;
    rock.LevelData().emplace("Planet1", Entry("Planet1", 2, 8));
    rock.Setup("Planet1");
    const ResourceLevelData* current = rock.CurrentLevelData();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->LevelKey(), "Planet1");
    EXPECT_EQ(current->ToolTier(), 2);
    EXPECT_EQ(current->RegenerationRate(), RangeF(3, 4));
    EXPECT_EQ(current->ResourcesPerDamage(), RangeF(0.5f, 2));

    // With both bounds at 8 the result is known beforehand, so the shared random stream must not
    // advance; the draw count is compared before and after.
    const auto draws = engine::Random::DrawCount();
    EXPECT_EQ(current->Health().GetRandom(), 8);
    EXPECT_EQ(engine::Random::DrawCount(), draws);

    rock.Setup("Planet2");  // an entry of another level is never used
    EXPECT_EQ(rock.CurrentLevelData()->Health(), RangeF(6, 6));
}

}  // namespace
