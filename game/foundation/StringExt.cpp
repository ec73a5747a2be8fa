/*
 * Builds display text from numbers and strings with plain arithmetic and table lookups. The
 * functions share no state and don't call one another; only the timer uses the padding helper.
 */
#include "foundation/StringExt.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace {

// At least `digits` digits, the sign in front ("-05").
std::string PadDigits(std::int64_t value, int digits) {
    std::string text = fmt::format("{:0{}}", value < 0 ? -value : value, digits);
    return value < 0 ? "-" + text : text;
}

}  // namespace

namespace StringExt {

std::string ToStringSpaceThousands(int number) {
    // Widened before the sign is dropped, because negating the lowest int would overflow an int.
    const std::int64_t value = number;
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A space goes in wherever a multiple of three digits is left: in 1234567 that is before
        // the 2 (six left) and the 5 (three left). The test on i keeps 123456 from starting with a
        // space.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ' ';
        text += digits[i];
    }
    return value < 0 ? "-" + text : text;
}

std::string ToTimer(float seconds) {
    // A span is a whole number of 100 ns ticks in a signed 64-bit count.
    constexpr std::int64_t kTicksPerMillisecond = 10000;
    constexpr double kMaxMilliseconds = static_cast<double>(std::numeric_limits<std::int64_t>::max() / kTicksPerMillisecond);
    constexpr double kMinMilliseconds = static_cast<double>(std::numeric_limits<std::int64_t>::min() / kTicksPerMillisecond);

    const double value = seconds;
    if (std::isnan(value)) throw std::invalid_argument("TimeSpan does not accept floating point Not-a-Number values.");
    // The cast below truncates toward zero, so adding half a millisecond away from zero turns it
    // into rounding: 75.25 becomes 75250.5 and then 75250.
    const double millis = value * 1000.0 + (value >= 0.0 ? 0.5 : -0.5);
    // Checked before the cast, since converting a double outside the 64-bit range is undefined.
    // Infinities are caught here too.
    if (millis > kMaxMilliseconds || millis < kMinMilliseconds) {
        throw std::overflow_error("TimeSpan overflowed because the duration is too long.");
    }
    const auto total = static_cast<std::int64_t>(millis);
    const std::int64_t totalSeconds = total / 1000;
    // 3725.5 seconds has 3725 whole seconds, or 62 minutes and 5 seconds. The minutes wrap to 2,
    // so 2 * 60 + 5 = 125 is shown, as "125.500".
    const std::int64_t shown = (totalSeconds / 60) % 60 * 60 + totalSeconds % 60;
    return PadDigits(shown, 2) + "." + PadDigits(total % 1000, 3);
}

std::string ReplaceFirst(std::string_view text, std::string_view search, std::string_view replace) {
    // An empty search text is found at position 0, so the replacement is then put in front of the
    // text.
    const std::size_t at = text.find(search);
    if (at == std::string_view::npos) return std::string(text);
    std::string result(text.substr(0, at));
    result += replace;
    result += text.substr(at + search.size());
    return result;
}

std::string GenerateRomanNumberString(int arabicNumber) {
    int rest = std::clamp(arabicNumber, 0, 3999);
    std::string roman;
    while (rest > 0) {
        // The table must stay in falling order and end with 1: the order makes the first fit the
        // largest, and the 1 ensures a match while rest is positive. 1994 takes M, CM, XC and IV.
        const auto rule = std::find_if(RomanRules.begin(), RomanRules.end(),
                                       [rest](const RomanRule& r) { return r.Arabic() <= rest; });
        roman += rule->Roman();
        rest -= rule->Arabic();
    }
    return roman;
}

}  // namespace StringExt
