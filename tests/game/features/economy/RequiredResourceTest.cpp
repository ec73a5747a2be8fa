/*
 * Checks the two counts a required resource keeps, what has been sent and what has arrived, and
 * how both are capped when amounts are added, confirmed or set.
 */
#include "features/economy/RequiredResource.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(RequiredResourceTest, AmountsInFlightCountAsSentButNotArrived) {
    RequiredResource wood(nullptr, 10, 5);
    wood.Add(2);  // 7 sent, 5 arrived
    EXPECT_EQ(wood.RemainingAmountCurrent(), 3);
    EXPECT_EQ(wood.RemainingAmountConfirmed(), 5);
    EXPECT_FALSE(wood.Completed());

    wood.Add(50);  // never more than required
    EXPECT_EQ(wood.currentAmount, 10);
    EXPECT_TRUE(wood.Completed());
    EXPECT_FALSE(wood.Confirmed());

    wood.Confirm(50);  // never more than sent
    EXPECT_EQ(wood.confirmedAmount, 10);
    EXPECT_TRUE(wood.Confirmed());

    wood.Set(4);
    EXPECT_EQ(wood.currentAmount, 4);
    EXPECT_EQ(wood.confirmedAmount, 4);
    // Set moves both counts together and caps them at the requirement: 40 becomes 10.
    wood.Set(40);
    EXPECT_EQ(wood.confirmedAmount, 10);
}

TEST(RequiredResourceTest, HugeAmountsCapWithoutOverflow) {
    RequiredResource gem(nullptr, INT_MAX, INT_MAX - 1);
    // INT_MAX - 1 plus INT_MAX would overflow a signed int, so the cap has to hold without forming
    // that sum.
    gem.Add(INT_MAX);
    EXPECT_EQ(gem.currentAmount, INT_MAX);
    gem.Confirm(INT_MAX);
    EXPECT_EQ(gem.confirmedAmount, INT_MAX);
}

}  // namespace
