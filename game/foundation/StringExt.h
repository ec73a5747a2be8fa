#pragma once
// Text helpers: space-grouped integers, a seconds-and-milliseconds timer, a first-occurrence
// replace and Roman numerals. Locale-independent.

#include <array>
#include <string>
#include <string_view>

namespace StringExt {

// One step of the Roman numeral table: a value and its letters.
class RomanRule {
public:
    constexpr RomanRule(int arabic, std::string_view roman) : arabic_(arabic), roman_(roman) {}
    constexpr int Arabic() const { return arabic_; }
    constexpr std::string_view Roman() const { return roman_; }

private:
    int arabic_;
    std::string_view roman_;
};

// From the largest value down; each numeral takes the first rule that fits.
inline constexpr std::array<RomanRule, 13> RomanRules{{
    {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
    {40, "XL"}, {10, "X"}, {9, "IX"}, {5, "V"}, {4, "IV"}, {1, "I"},
}};

// 1234567 gives "1 234 567".
std::string ToStringSpaceThousands(int number);

// "ss.mmm" with the whole minutes counted into the seconds (hours are dropped): 75.25 gives
// "75.250". Seconds are rounded to whole milliseconds, halves away from zero. NaN throws
// std::invalid_argument, a span past the timer range std::overflow_error.
std::string ToTimer(float seconds);

// `text` with the first occurrence of `search` replaced; `text` itself when there is none.
std::string ReplaceFirst(std::string_view text, std::string_view search, std::string_view replace);

// The Roman numeral of the number clamped to [0, 3999]; the empty text for 0.
std::string GenerateRomanNumberString(int arabicNumber);

}  // namespace StringExt
