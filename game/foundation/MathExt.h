#pragma once
// Number texts shown to the player: amounts shortened with a thousands-group suffix ("1.2K"),
// a minutes-and-seconds timer, English ordinal suffixes and metre/kilometre distances.
// Every text uses '.' as the decimal point whatever the machine's locale.

#include "foundation/RoundingType.h"

#include <array>
#include <concepts>
#include <string>
#include <string_view>

namespace MathExt {

// Group suffixes beyond the billions: SMALL_SUFFIX gives the units, BIG_SUFFIX the tens.
inline constexpr std::array<std::string_view, 10> SMALL_SUFFIX{"", "u", "d", "t", "q", "Q", "s", "S", "o", "n"};
inline constexpr std::array<std::string_view, 10> BIG_SUFFIX{"", "D", "V", "T", "q", "Q", "s", "S", "O", "N"};

// The number shortened to its thousands group ("15.6K", "3.0M", "4.0UD"). `maxPrecision` is the
// number of decimals below 10 of a group; `suffixSize` other than -1 wraps the suffix in a
// "<size=...>" tag; `smallSuffix` writes it in lower case, else upper case. Zero, negative and
// non-finite numbers give "0".
std::string GetNumberWithSuffix(double num, int maxPrecision, bool useSpace, float suffixSize, bool smallSuffix,
                                RoundingType rounding);
std::string GetNumberWithSuffix(float num, int maxPrecision, bool useSpace, float suffixSize, bool smallSuffix,
                                RoundingType rounding);
// Whole counts go through the float form, as amounts always have.
template <std::integral Integer>
std::string GetNumberWithSuffix(Integer num, int maxPrecision, bool useSpace, float suffixSize, bool smallSuffix,
                                RoundingType rounding) {
    return GetNumberWithSuffix(static_cast<float>(num), maxPrecision, useSpace, suffixSize, smallSuffix, rounding);
}

// "mm : ss" of a number of seconds (125.9 gives "02 : 05").
std::string FloatToTime(float timer);

// The English ordinal suffix of the number: "st", "nd", "rd" or "th".
std::string GetLastIntegerSuffix(int num);

// "999 m" below 1000, else kilometres with `numbersAfterComa` decimals ("1.2 km"), with
// `spacesAfterNumber` blanks between number and unit.
std::string GetMetricNumber(double num, int numbersAfterComa, int spacesAfterNumber);

}  // namespace MathExt
