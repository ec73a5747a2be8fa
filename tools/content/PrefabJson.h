#pragma once
// Numbers for the documents the tools write: a float written with the fewest digits that read
// back as the same float (so 0.1f is written 0.1, not 0.100000001490116).

#include <charconv>
#include <cstdlib>

namespace content {

inline double RoundFloat(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text - 1, value);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

}  // namespace content
