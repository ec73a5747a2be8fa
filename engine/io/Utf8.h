#pragma once
// UTF-8 checks and repair for texts written to or read from JSON: valid sequences are those of
// the standard (no overlong forms, no surrogates, nothing above U+10FFFF); each maximal invalid
// subpart becomes one U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::Utf8 {

inline constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";

// Length (1-4) of the valid sequence starting at p, or 0 when none starts there.
std::size_t ValidSequenceLength(const unsigned char* p, const unsigned char* end);

// Length (at least 1) of the invalid subpart starting at p, which is replaced as a whole.
std::size_t InvalidSequenceLength(const unsigned char* p, const unsigned char* end);

bool IsValid(std::string_view text);

// The text with every invalid subpart replaced by U+FFFD.
std::string Sanitize(std::string_view text);

}  // namespace engine::Utf8
