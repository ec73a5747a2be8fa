/*
 * Parsers for the short lists stored in string fields. Split cuts a text into views, and the three
 * list parsers turn those parts into keys, numbers or key and amount pairs, with TryParseInt
 * deciding what counts as a number. Nothing here logs or throws on malformed text.
 */
#include "core/remote/RemoteTextFormats.h"

#include <charconv>

namespace RemoteTextFormats {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

// The parts are views into the caller's text and must not outlive it. "a;;b" gives "a", "" and
// "b"; an empty text gives one empty part.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

bool TryParseInt(std::string_view text, int& value) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars accepts a minus sign itself, so without this digit check "--5" or "+-5" would
    // pass.
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    // Wider than int because -2147483648 is read as the magnitude 2147483648 before the sign is
    // applied.
    long long magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // The end check rejects trailing characters, as in "12a".
    if (error != std::errc() || end != text.data() + text.size()) return false;
    const long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue < -2147483648LL || signedValue > 2147483647LL) return false;
    value = static_cast<int>(signedValue);
    return true;
}

std::vector<std::string> ParseKeyList(std::string_view text) {
    std::vector<std::string> keys;
    for (std::string_view part : Split(text, ';')) keys.emplace_back(part);
    return keys;
}

std::vector<int> ParseGangList(std::string_view text) {
    std::vector<int> gangs;
    if (text.empty()) return gangs;
    for (std::string_view part : Split(text, ';')) {
        int gang = 0;
        if (TryParseInt(part, gang)) gangs.push_back(gang);
    }
    return gangs;
}

std::vector<AmountEntry> ParseAmountList(std::string_view text) {
    std::vector<AmountEntry> entries;
    for (std::string_view part : Split(text, ';')) {
        AmountEntry entry;
        const std::size_t comma = part.find(',');
        // Without a comma the count is npos, so the whole part becomes the key. Blanks around the
        // key are kept.
        entry.key = std::string(part.substr(0, comma));
        if (comma != std::string_view::npos) {
            entry.hasAmount = true;
            std::string_view amount = part.substr(comma + 1);
            amount = amount.substr(0, amount.find(','));
            // A failed parse leaves the amount at 0, so only the flag tells "Wood,x" from
            // "Wood,0".
            entry.amountIsNumber = TryParseInt(amount, entry.amount);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace RemoteTextFormats
