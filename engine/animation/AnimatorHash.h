#pragma once
// The id of an animator parameter or state name: the CRC-32 (IEEE) of its UTF-8 bytes as a
// signed 32-bit integer. Stable across runs and computable at compile time.

#include <cstdint>
#include <string_view>

namespace engine::detail {

constexpr int AnimatorHash(std::string_view name) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : name) {
        crc ^= static_cast<std::uint8_t>(ch);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return static_cast<int>(~crc);
}

}  // namespace engine::detail
