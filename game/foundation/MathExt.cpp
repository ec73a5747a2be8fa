/*
 * Formats numbers as player-facing text. The suffix form takes the thousands group from the
 * decimal logarithm, looks up its letters, scales the number into that group, rounds it and prints
 * it with a number of decimals that depends on its size. The timer and distance texts use the same
 * small padding and fixed-point helpers.
 */
#include "foundation/MathExt.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

// Float to int as a saturating conversion: NaN gives 0, values past the int range its ends.
int SaturatingToInt(float value) {
    if (std::isnan(value)) return 0;
    // Casting an out-of-range float to int is undefined, so the ends are tested first. 2147483648
    // is used because INT_MAX has no exact float; the lower test is strict because -2147483648
    // itself fits.
    if (value >= 2147483648.0f) return INT_MAX;
    if (value < -2147483648.0f) return INT_MIN;
    return static_cast<int>(value);
}

// At least `digits` digits, the sign in front ("-05").
std::string PadDigits(std::int64_t value, int digits) {
    // The 64-bit parameter lets even INT_MIN be negated without overflow.
    std::string text = fmt::format("{:0{}}", value < 0 ? -value : value, digits);
    return value < 0 ? "-" + text : text;
}

// Fixed-point text with that many decimals, '.' as the decimal point, no group separators.
std::string FormatFixed(double value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return fmt::format("{:.{}f}", value, std::clamp(decimals, 0, 99));
}

// Rounds to three decimals, halves to even.
double RoundToThousandths(double value) {
    const double scaled = value * 1000.0;
    const double below = std::floor(scaled);
    const double fraction = scaled - below;
    double rounded = below;
    // An exact half goes up only from an odd number: 2.5 stays at 2, 3.5 becomes 4.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) rounded = below + 1.0;
    return rounded / 1000.0;
}

// Groups 1 to 3 are K, M and B, and 4 to 10 use the units table alone. From 11 on, group - 1
// splits into units and tens: group 12 gives 11, so "u" and "D".
std::string GroupSuffix(int group) {
    static constexpr std::string_view kFirst[] = {"K", "M", "B"};
    static constexpr std::string_view kHundreds[] = {"C", "uC", "dC"};
    if (group <= 0) return {};
    if (group <= 3) return std::string(kFirst[group - 1]);
    if (group <= 10) return std::string(MathExt::SMALL_SUFFIX[group - 1]);
    if (group <= 99) {
        return std::string(MathExt::SMALL_SUFFIX[(group - 1) % 10]) +
               std::string(MathExt::BIG_SUFFIX[(group - 1) / 10]);
    }
    if (group <= 102) return std::string(kHundreds[group - 100]);
    return {};
}

float Rounded(float value, RoundingType rounding) {
    switch (rounding) {
        case RoundingType::Up: return std::ceil(value);
        case RoundingType::Down: return std::floor(value);
        case RoundingType::Default: break;
    }
    return value;
}

}  // namespace

namespace MathExt {

std::string GetNumberWithSuffix(double num, int maxPrecision, bool useSpace, float suffixSize, bool smallSuffix,
                                RoundingType rounding) {
    // Written as a negated test so that NaN lands here too; the logarithm below needs a positive
    // number.
    if (!(num > 0.0) || !std::isfinite(num)) return "0";

    // For 15600 the floored logarithm is 4, and 4 / 3 truncates to group 1. Numbers below 1 give a
    // negative quotient, which is raised to group 0.
    const float groupOf = static_cast<float>(std::floor(std::log10(num))) / 3.0f;
    const int group = static_cast<int>(std::max(groupOf, 0.0f));

    std::string suffix = GroupSuffix(group);
    if (!suffix.empty()) {
        for (char& c : suffix) {
            c = static_cast<char>(smallSuffix ? std::tolower(static_cast<unsigned char>(c))
                                              : std::toupper(static_cast<unsigned char>(c)));
        }
        // Added after the case change so that the tag itself is not upper-cased.
        if (suffixSize != -1.0f) suffix = fmt::format("<size={}>{}</size>", suffixSize, suffix);
        if (useSpace) suffix = " " + suffix;
    }

    double value = std::max(0.0, RoundToThousandths(num / std::pow(10.0, 3 * group)));
    if (std::isinf(value)) value = 0.0;

    int decimals = 0;
    // Numbers up to 100 and scaled values from 100 print without decimals: 125000 gives "125K".
    if (num <= 100.0 || value >= 100.0) {
        if (rounding != RoundingType::Default) value = Rounded(static_cast<float>(value), rounding);
    } else if (value >= 10.0) {
        // Scaling by 10 around the rounding keeps one decimal: 15.64 rounded up goes through 156.4
        // and 157 to 15.7.
        if (rounding != RoundingType::Default) value = Rounded(static_cast<float>(value) * 10.0f, rounding) / 10.0f;
        decimals = 1;
    } else {
        const float scale = static_cast<float>(std::pow(10.0, maxPrecision));
        if (rounding != RoundingType::Default) value = Rounded(scale * static_cast<float>(value), rounding) / scale;
        decimals = maxPrecision;
    }
    return FormatFixed(value, decimals) + suffix;
}

std::string GetNumberWithSuffix(float num, int maxPrecision, bool useSpace, float suffixSize, bool smallSuffix,
                                RoundingType rounding) {
    return GetNumberWithSuffix(static_cast<double>(num), maxPrecision, useSpace, suffixSize, smallSuffix, rounding);
}

std::string FloatToTime(float timer) {
    const int minutes = SaturatingToInt(std::floor(timer / 60.0f));
    // The product is 64-bit because 60 times a saturated minute count would overflow an int.
    const int seconds = SaturatingToInt(std::floor(timer - static_cast<float>(std::int64_t{60} * minutes)));
    return PadDigits(minutes, 2) + " : " + PadDigits(seconds, 2);
}

std::string GetLastIntegerSuffix(int num) {
    const std::string text = std::to_string(num);
    // A tens digit of 1 takes "th" whatever follows, as in 11, 12, 13 and 112.
    if (text.size() > 1 && text[text.size() - 2] == '1') return "th";
    switch (text.back()) {
        case '1': return "st";
        case '2': return "nd";
        case '3': return "rd";
        default: return "th";
    }
}

std::string GetMetricNumber(double num, int numbersAfterComa, int spacesAfterNumber) {
    const std::string spaces(static_cast<std::size_t>(std::max(spacesAfterNumber, 0)), ' ');
    if (num < 1000.0) return FormatFixed(num, 0) + spaces + "m";
    return FormatFixed(num / 1000.0, numbersAfterComa) + spaces + "km";
}

}  // namespace MathExt
