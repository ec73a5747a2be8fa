/*
 * Checks where the stats of tools and armor come from. Setup with null takes them from the asset's
 * own fields, and Setup with a remote record puts that record's values in force instead. The
 * choice is made again at every Setup, so a later null brings the asset's values back. A tool has
 * no stats before its first Setup.
 */
#include "features/economy/ArmorData.h"
#include "features/economy/ToolData.h"

#include <gtest/gtest.h>

namespace {

TEST(ToolDataTest, FallbackStatsComeFromTheAssetsRanges) {
    ToolData axe;
    EXPECT_EQ(axe.ToolStats(), nullptr);
    EXPECT_EQ(axe.Hand(), Hand::Right);
    EXPECT_EQ(axe.ActionAnimationId(), 1);
    axe.Setup(nullptr);
    const ToolStatsData* stats = axe.ToolStats();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->Damage().GetRandom(), 1);  // exactly 1 damage per hit
    EXPECT_EQ(stats->HolsterDelay(), RangeF(0.2f, 0.2f));
    EXPECT_EQ(stats->Cooldown(), RangeF(0, 0));
    EXPECT_EQ(stats->KnockbackUp(), RangeF(1, 1));
    EXPECT_EQ(stats->KnockbackBack(), RangeF(5, 5));
    EXPECT_EQ(stats->HealthBuff(), 0);
}

TEST(ToolDataTest, RemoteStatsReplaceTheFallbackUntilTheNextSetup) {
    ToolData sword;
    sword.damage = RangeF(2, 3);
    // The damage range 7 to 9 differs from the asset's 2 to 3, so the checks can tell which source
    // is in force.
    const ToolStatsData remote(RangeF(0.5f, 0.6f), RangeF(1, 1), RangeF(7, 9), RangeF(2, 2), RangeF(4, 4), 25);
    sword.Setup(&remote);
    EXPECT_EQ(sword.ToolStats()->Damage(), RangeF(7, 9));
    EXPECT_EQ(sword.ToolStats()->Cooldown(), RangeF(0.5f, 0.6f));
    EXPECT_EQ(sword.ToolStats()->HealthBuff(), 25);
    sword.Setup(nullptr);
    EXPECT_EQ(sword.ToolStats()->Damage(), RangeF(2, 3));
}

TEST(ArmorDataTest, RemoteHealthBuffOrTheAssetsOwn) {
    ArmorData helmet;
    helmet.healthBuff = 4;
    helmet.Setup(nullptr);
    EXPECT_EQ(helmet.ArmorStats()->HealthBuff(), 4);
    const ArmorStatsData remote(12);
    helmet.Setup(&remote);
    EXPECT_EQ(helmet.ArmorStats()->HealthBuff(), 12);
}

}  // namespace
