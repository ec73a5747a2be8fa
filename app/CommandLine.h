#pragma once
// Values of command-line options shared by the game and the demo.

#include <cstdlib>
#include <string>
#include <string_view>

namespace cmdline {

// A whole decimal int, nothing after it.
inline bool ParseInt(const char* text, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < -2147483647L - 1 || value > 2147483647L) return false;
    out = static_cast<int>(value);
    return true;
}

inline bool ParseFloat(const char* text, float& out) {
    char* end = nullptr;
    out = std::strtof(text, &end);
    return end != text && *end == '\0';
}

// "WIDTHxHEIGHT" in pixels, each from 64 to 16384.
inline bool ParseWindowSize(std::string_view size, int& width, int& height) {
    const std::size_t x = size.find('x');
    return x != std::string_view::npos && ParseInt(std::string(size.substr(0, x)).c_str(), width) &&
           ParseInt(std::string(size.substr(x + 1)).c_str(), height) && width >= 64 && height >= 64 &&
           width <= 16384 && height <= 16384;
}

}  // namespace cmdline
