/*
 * Builds a float range from exactly two elements and derives picks, adjusted copies, a distance,
 * text and a hash from it. The const methods leave the stored bounds untouched, even when they are
 * reversed.
 */
#include "foundation/RangeF.h"

#include "engine/core/Random.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace {

// The float's own hash: its bits, with both zeros alike and every NaN alike.
std::uint32_t FloatHash(float value) {
    // 0.0 and -0.0 compare equal but differ in bits; one hash for both keeps GetHashCode
    // consistent with Equals.
    if (value == 0.0f) return 0;
    if (std::isnan(value)) return 0x7FC00000u;
    return std::bit_cast<std::uint32_t>(value);
}

}  // namespace

RangeF::RangeF(std::span<const float> array) {
    if (array.size() != 2) throw std::invalid_argument("Length of array is not 2");
    min = array[0];
    max = array[1];
}

RangeF::RangeF(const std::vector<float>* array) {
    if (array == nullptr) throw std::invalid_argument("array");
    *this = RangeF(std::span<const float>(*array));
}

float RangeF::GetRandom() const { return min == max ? min : engine::Random::Range(min, max); }

RangeF RangeF::ValidateNormal() const { return max < min ? RangeF(max, min) : *this; }

RangeF RangeF::Clamp(float lowest, float highest) const {
    // With limits 0 and 1, (-2, 5) becomes (0, 1) and (3, 5) becomes (1, 1).
    auto clamp = [&](float v) { return v < lowest ? lowest : (v > highest ? highest : v); };
    return {clamp(min), clamp(max)};
}

float RangeF::GetDistance() const { return std::fabs(max - min); }

std::string RangeF::ToString() const { return fmt::format("({}, {})", min, max); }

int RangeF::GetHashCode() const {
    // Unsigned arithmetic wraps where int would overflow; multiplying only min makes the order of
    // the bounds count.
    const std::uint32_t hash = FloatHash(min) * static_cast<std::uint32_t>(-1521134295) + FloatHash(max) + 692483016u;
    return static_cast<int>(hash);
}
