/*
 * Pins the exact text that the number, time, distance, ordinal and Roman numeral formatters
 * return, mostly through tables of inputs and expected strings. The cases concentrate on the
 * edges: rounding at a group boundary, zero, negative and non-finite input, and the limits of int
 * and double. One test installs locales with a decimal comma to show that the output does not
 * follow them, and must put the previous ones back because they are shared by the whole process.
 */
#include "foundation/MathExt.h"
#include "foundation/StringExt.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <stdexcept>
#include <string>

namespace {

struct SuffixCase {
    double num;
    // Decimals appear only with a suffix and while the scaled value has fewer than three whole
    // digits: at precision 1, 15678 gives 15.6K but 999999 gives 999K and 101.5 gives 101.
    int maxPrecision;
    // The blank goes between number and suffix, so 50, which has no suffix, stays 50 even when
    // this is set.
    bool useSpace;
    // In points of the size tag put around the suffix; -1 leaves the tag out.
    float suffixSize;
    bool smallSuffix;
    // Applies to the last digit shown: 15678 at precision 1 is 15.6K with Down, and 15.7K with Up
    // or Default.
    RoundingType rounding;
    const char* expected;
};

constexpr auto Up = RoundingType::Up;
constexpr auto Down = RoundingType::Down;
constexpr auto Default = RoundingType::Default;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(MathExtFormatting, NumberWithSuffixTable) {
    // The group is chosen before rounding, so 999999 rounded up becomes 1000K and does not move on
    // to 1.0M. Whatever is not a positive finite number comes out as a plain 0, without suffix,
    // blank or tag.
    const SuffixCase cases[] = {
        // The game's arguments.
        {50, 1, false, -1, false, Down, "50"},
        {101.5, 1, false, -1, false, Down, "101"},
        {250, 1, false, -1, false, Down, "250"},
        {100, 1, false, -1, false, Down, "100"},
        {1000, 1, false, -1, false, Down, "1.0K"},
        {1234, 1, false, -1, false, Down, "1.2K"},
        {1234, 1, false, -1, false, Up, "1.3K"},
        {15678, 1, false, -1, false, Down, "15.6K"},
        {15678, 1, false, -1, false, Up, "15.7K"},
        {999999, 1, false, -1, false, Down, "999K"},
        {999999, 1, false, -1, false, Up, "1000K"},
        {1000000, 1, false, -1, false, Down, "1.0M"},
        {2.5e9, 1, false, -1, false, Down, "2.5B"},
        {1e15, 1, false, -1, false, Down, "1.0Q"},
        {4e36, 1, false, -1, false, Down, "4.0UD"},
        {99.2, 1, false, -1, false, Up, "100"},
        {0.2, 1, false, -1, false, Up, "1"},
        {0.2, 1, false, -1, false, Down, "0"},
        // Zero, negative and non-finite numbers.
        {0, 1, false, -1, false, Up, "0"},
        {-5, 1, false, -1, false, Up, "0"},
        {-5000, 1, true, 30, false, Up, "0"},
        {kNaN, 1, false, -1, false, Up, "0"},
        {kInf, 1, false, -1, false, Down, "0"},
        {-kInf, 1, false, -1, false, Down, "0"},
        // Suffix case, blank and size tag.
        {2000000, 1, false, -1, true, Down, "2.0m"},
        {2000000, 1, true, -1, false, Down, "2.0 M"},
        {2000000, 1, false, 30, false, Down, "2.0<size=30>M</size>"},
        {2000000, 1, true, 12.5f, true, Down, "2.0 <size=12.5>m</size>"},
        {50, 1, true, 30, false, Down, "50"},
        // Precision below ten of a group; Default keeps the rounded value.
        {1234, 2, false, -1, false, Down, "1.23K"},
        {1234, 0, false, -1, false, Up, "2K"},
        {1234, 2, false, -1, false, Default, "1.23K"},
        {15678, 1, false, -1, false, Default, "15.7K"},
        // Groups past the billions.
        {1e12, 1, false, -1, false, Down, "1.0T"},
        {1e33, 1, false, -1, false, Down, "1.0D"},
        {1e63, 1, false, -1, false, Down, "1.0V"},
        {1e300, 1, false, -1, false, Down, "1.0C"},
        {2e303, 1, false, -1, true, Down, "2.0uc"},
        {std::numeric_limits<double>::max(), 1, false, -1, false, Down, "179DC"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MathExt::GetNumberWithSuffix(c.num, c.maxPrecision, c.useSpace, c.suffixSize, c.smallSuffix,
                                               c.rounding),
                  c.expected)
            << c.num << " precision " << c.maxPrecision;
    }
}

// The nearest float to 1e15 is 999999986991104, or 999.999987 trillion, and the nearest float to
// that quotient is 1000. Hence 1000T even with Down, where the double in the table gives 1.0Q.
TEST(MathExtFormatting, FloatAndIntegerFormsGoThroughSinglePrecision) {
    // 1e15 is not a float: the nearest one lies just below and stays in the trillions.
    EXPECT_EQ(MathExt::GetNumberWithSuffix(1e15f, 1, false, -1, false, Down), "1000T");
    EXPECT_EQ(MathExt::GetNumberWithSuffix(1234.0f, 1, false, -1, false, Up), "1.3K");
    EXPECT_EQ(MathExt::GetNumberWithSuffix(15678, 1, false, -1, false, Down), "15.6K");
    EXPECT_EQ(MathExt::GetNumberWithSuffix(-3, 1, false, -1, false, Down), "0");
}

// A decimal comma with grouping, for the C++ locale.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character with value 3, not the digit, asks for groups of three digits.
    std::string do_grouping() const override { return "\3"; }
};

TEST(MathExtFormatting, DecimalPointIgnoresTheLocale) {
    // The locale owns the new facet and deletes it with its last reference. The call returns the
    // old global locale, which is needed for the restore at the end.
    const std::locale previousGlobal = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    // A null locale only queries the current name. It is copied into a string because a later
    // setlocale call may overwrite the returned buffer.
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    // The C locale too, where the machine has one with a decimal comma.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) std::setlocale(LC_ALL, "fr_FR.UTF-8");

    // The point must survive in both places, in the number and in the fractional size inside the
    // tag.
    EXPECT_EQ(MathExt::GetNumberWithSuffix(1234567.0, 1, false, 12.5f, false, Down), "1.2<size=12.5>M</size>");
    EXPECT_EQ(MathExt::GetNumberWithSuffix(1234.0, 1, false, -1, false, Down), "1.2K");
    EXPECT_EQ(MathExt::GetMetricNumber(1234, 1, 0), "1.2km");
    EXPECT_EQ(StringExt::ToTimer(1234.5f), "1234.500");
    EXPECT_EQ(StringExt::ToStringSpaceThousands(1234), "1 234");

    // The checks above are EXPECT and not ASSERT, so a mismatch still reaches this restore and
    // later tests do not run with a decimal comma.
    std::setlocale(LC_ALL, previousC.c_str());
    std::locale::global(previousGlobal);
}

TEST(MathExtFormatting, TimerOrdinalsAndDistances) {
    // The fraction of a second is dropped: 125.9 is 2 minutes and 5 seconds. Minutes are not
    // folded into hours, so 6000 seconds read as 100 minutes.
    EXPECT_EQ(MathExt::FloatToTime(125.9f), "02 : 05");
    EXPECT_EQ(MathExt::FloatToTime(0), "00 : 00");
    EXPECT_EQ(MathExt::FloatToTime(6000), "100 : 00");
    EXPECT_EQ(MathExt::FloatToTime(-30), "-01 : 30");
    EXPECT_EQ(MathExt::FloatToTime(std::nanf("")), "00 : 00");

    // The last digit decides, except that endings 11 to 13 take th, also in 112. The sign does not
    // matter: -1 is st and -12 is th.
    const std::pair<int, const char*> ordinals[] = {
        {1, "st"}, {2, "nd"}, {3, "rd"}, {4, "th"}, {11, "th"}, {12, "th"}, {13, "th"},
        {21, "st"}, {112, "th"}, {0, "th"}, {-1, "st"}, {-12, "th"}, {102, "nd"},
    };
    for (const auto& [num, suffix] : ordinals) EXPECT_EQ(MathExt::GetLastIntegerSuffix(num), suffix) << num;

    // The second argument is the number of decimals, used for kilometres only, so 12.4 metres
    // shows as 12m. The third is the number of blanks before the unit, and a negative count gives
    // none.
    EXPECT_EQ(MathExt::GetMetricNumber(999, 1, 1), "999 m");
    EXPECT_EQ(MathExt::GetMetricNumber(1234, 1, 0), "1.2km");
    EXPECT_EQ(MathExt::GetMetricNumber(1234, 2, 3), "1.23   km");
    EXPECT_EQ(MathExt::GetMetricNumber(1000, 0, -2), "1km");
    EXPECT_EQ(MathExt::GetMetricNumber(12.4, 1, 0), "12m");
}

TEST(StringExtFormatting, SpaceThousandsTimerAndReplace) {
    // The lowest int has no positive counterpart in int, so this case breaks a formatter that
    // negates the number before grouping it.
    const std::pair<int, const char*> grouped[] = {
        {0, "0"}, {999, "999"}, {1000, "1 000"}, {1234567, "1 234 567"}, {-1234, "-1 234"},
        {std::numeric_limits<int>::min(), "-2 147 483 648"},
    };
    for (const auto& [number, text] : grouped) EXPECT_EQ(StringExt::ToStringSpaceThousands(number), text);

    // Whole hours are dropped and minutes stay in the seconds: 3661.5 leaves 61.5 and 3600 leaves
    // 0. Milliseconds are rounded, so half of one shows as 00.001.
    const std::pair<float, const char*> timers[] = {
        {75.25f, "75.250"}, {0, "00.000"}, {3599.999f, "3599.999"}, {3600, "00.000"},
        {3661.5f, "61.500"}, {0.0005f, "00.001"}, {-75.25f, "-75.-250"},
    };
    for (const auto& [seconds, text] : timers) EXPECT_EQ(StringExt::ToTimer(seconds), text) << seconds;
    // NaN has its own exception type; infinity and finite values too large to convert share the
    // overflow one.
    EXPECT_THROW(StringExt::ToTimer(std::nanf("")), std::invalid_argument);
    EXPECT_THROW(StringExt::ToTimer(std::numeric_limits<float>::infinity()), std::overflow_error);
    EXPECT_THROW(StringExt::ToTimer(1e30f), std::overflow_error);

    EXPECT_EQ(StringExt::ReplaceFirst("a-b-c", "-", "+"), "a+b-c");
    EXPECT_EQ(StringExt::ReplaceFirst("abc", "x", "+"), "abc");
    // An empty search text matches at the start, so the replacement is put in front.
    EXPECT_EQ(StringExt::ReplaceFirst("abc", "", "+"), "+abc");
    EXPECT_EQ(StringExt::ReplaceFirst("abcabc", "bc", ""), "aabc");
}

TEST(StringExtFormatting, RomanNumerals) {
    // Numbers below 1 give an empty string and 4000 gives the numeral of 3999, the largest one
    // written. 1994 splits into M, CM, XC and IV.
    const std::pair<int, const char*> numerals[] = {
        {0, ""}, {-5, ""}, {1, "I"}, {4, "IV"}, {9, "IX"}, {14, "XIV"}, {40, "XL"},
        {1994, "MCMXCIV"}, {3999, "MMMCMXCIX"}, {4000, "MMMCMXCIX"},
    };
    for (const auto& [number, roman] : numerals) EXPECT_EQ(StringExt::GenerateRomanNumberString(number), roman);
    // ASSERT stops the test before the table is indexed if its size is wrong.
    ASSERT_EQ(StringExt::RomanRules.size(), 13u);
    EXPECT_EQ(StringExt::RomanRules[1].Arabic(), 900);
    EXPECT_EQ(StringExt::RomanRules[1].Roman(), "CM");
}

}  // namespace
