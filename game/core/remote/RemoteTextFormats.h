#pragma once
// The small text formats carried inside string fields of the remote tuning documents.
// - key list ("a;b;c"): keys separated by ';'; every part counts, empty parts included.
// - gang list ("2;4"): gang numbers separated by ';'; parts that are not integers are skipped;
//   an empty text means no gang.
// - amount list ("Wood,10;Rock,5"): entries separated by ';', each a key and an amount separated
//   by ','; text after a second ',' is ignored; the entries keep their order.
// Numbers are decimal integers as the game reads them: blanks around them and one sign are
// allowed; anything else (or a value outside 32 bits) is not a number.

#include <string>
#include <string_view>
#include <vector>

namespace RemoteTextFormats {

// The text cut at every `separator`: n separators give n + 1 parts.
std::vector<std::string_view> Split(std::string_view text, char separator);

// False for text that is not a decimal integer; `value` is then left as it was.
bool TryParseInt(std::string_view text, int& value);

std::vector<std::string> ParseKeyList(std::string_view text);

std::vector<int> ParseGangList(std::string_view text);

struct AmountEntry {
    std::string key;
    int amount = 0;             // 0 when the amount is missing or not a number
    bool hasAmount = false;     // the entry holds a ','
    bool amountIsNumber = false;
};

std::vector<AmountEntry> ParseAmountList(std::string_view text);

}  // namespace RemoteTextFormats
