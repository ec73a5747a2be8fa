/*
 * Checks that EqualsAny finds a value among two to seven candidates and stops comparing at the
 * first match.
 */
#include "foundation/EnumExt.h"

#include <gtest/gtest.h>

namespace {

enum class Fruit { Apple, Pear, Plum, Fig };

struct Counted {
    int value;
    // Points to a counter shared by the operands, since operator== takes them as const.
    int* comparisons;
    friend bool operator==(const Counted& a, const Counted& b) {
        ++*a.comparisons;
        return a.value == b.value;
    }
};

TEST(EnumExtTest, EqualsAnyStopsAtTheFirstMatch) {
    EXPECT_TRUE(EnumExt::EqualsAny(Fruit::Plum, Fruit::Apple, Fruit::Plum));
    EXPECT_FALSE(EnumExt::EqualsAny(Fruit::Fig, Fruit::Apple, Fruit::Pear, Fruit::Plum));
    EXPECT_TRUE(EnumExt::EqualsAny(7, 1, 2, 3, 4, 5, 6, 7));

    int comparisons = 0;
    const Counted c{2, &comparisons};
    EXPECT_TRUE(EnumExt::EqualsAny(c, Counted{1, &comparisons}, Counted{2, &comparisons}, Counted{2, &comparisons}));
    // The third candidate also equals c but is not reached.
    EXPECT_EQ(comparisons, 2);
}

}  // namespace
