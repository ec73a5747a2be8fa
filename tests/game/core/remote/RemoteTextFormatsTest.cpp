/*
 * Fixes how the short text lists inside remote values are split at semicolons and how their
 * numbers are read. A bad part does not spoil the rest of a list, but its fate depends on the
 * format: a key list keeps it as it is, a gang list drops it, and an amount list keeps its key
 * with the amount 0.
 */
#include "core/remote/RemoteTextFormats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using RemoteTextFormats::AmountEntry;

TEST(RemoteTextFormatsTest, KeyListCountsEveryPartEmptyOnesIncluded) {
    using List = std::vector<std::string>;
    EXPECT_EQ(RemoteTextFormats::ParseKeyList("a;b"), (List{"a", "b"}));
    // The number of parts is the number of semicolons plus one, so a trailing semicolon adds an
    // empty key and an empty text gives one empty key.
    EXPECT_EQ(RemoteTextFormats::ParseKeyList("a;b;"), (List{"a", "b", ""}));
    EXPECT_EQ(RemoteTextFormats::ParseKeyList(";;"), (List{"", "", ""}));
    EXPECT_EQ(RemoteTextFormats::ParseKeyList(""), (List{""}));
    EXPECT_EQ(RemoteTextFormats::ParseKeyList(" a ;A"), (List{" a ", "A"}));  // keys are exact
}

TEST(RemoteTextFormatsTest, IntegersAllowBlanksAndOneSignOnly) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // The lowest int is written as a subtraction because the literal 2147483648 alone does not fit
    // an int. Numbers beyond the range are refused, not clamped.
    const Case cases[] = {
        {"7", true, 7},          {" -3 ", true, -3},       {"+4", true, 4},        {"\t12\r\n", true, 12},
        {"-0", true, 0},         {"2147483647", true, 2147483647}, {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0}, {"99999999999999999999", false, 0}, {"7 apples", false, 0},
        {"", false, 0},          {" ", false, 0},          {"- 3", false, 0},      {"--3", false, 0},
        {"3.5", false, 0},       {"0x10", false, 0},       {"1e3", false, 0},      {"+", false, 0},
    };
    for (const Case& c : cases) {
        int value = 0;
        EXPECT_EQ(RemoteTextFormats::TryParseInt(c.text, value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
}

TEST(RemoteTextFormatsTest, GangListSkipsPartsThatAreNotIntegers) {
    using List = std::vector<int>;
    // A bad part leaves no 0 in its place, so the list can be shorter than the number of parts.
    EXPECT_EQ(RemoteTextFormats::ParseGangList("2;x;4"), (List{2, 4}));
    EXPECT_EQ(RemoteTextFormats::ParseGangList(" 1 ;;3;"), (List{1, 3}));
    EXPECT_EQ(RemoteTextFormats::ParseGangList(""), List{});
    EXPECT_EQ(RemoteTextFormats::ParseGangList("x"), List{});
}

TEST(RemoteTextFormatsTest, AmountListKeepsOrderAndReadsBadAmountsAsZero) {
    const auto entries = RemoteTextFormats::ParseAmountList("Wood,10;Rock,7 apples;Coin,;Gem, -3 ,ignored;Bare;");
    // The semicolon at the end yields the sixth, empty entry. In the Gem part, text after a second
    // comma is ignored.
    ASSERT_EQ(entries.size(), 6u);
    struct Expected {
        const char* key;
        int amount;
        bool hasAmount;
        bool isNumber;
    };
    // The flags tell apart three cases that may all read 0: no comma (Bare), a comma with unusable
    // text (Rock, Coin) and a real number.
    const Expected expected[] = {{"Wood", 10, true, true}, {"Rock", 0, true, false}, {"Coin", 0, true, false},
                                 {"Gem", -3, true, true},  {"Bare", 0, false, false}, {"", 0, false, false}};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].key, expected[i].key) << i;
        EXPECT_EQ(entries[i].amount, expected[i].amount) << i;
        EXPECT_EQ(entries[i].hasAmount, expected[i].hasAmount) << i;
        EXPECT_EQ(entries[i].amountIsNumber, expected[i].isNumber) << i;
    }
}

}  // namespace
