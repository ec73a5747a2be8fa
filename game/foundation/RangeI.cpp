#include "foundation/RangeI.h"

#include "engine/core/Random.h"

#include <fmt/format.h>

#include <climits>
#include <cstdint>
#include <stdexcept>

RangeI::RangeI(std::span<const int> array) {
    if (array.size() != 2) throw std::invalid_argument("Length of array is not 2");
    min = array[0];
    max = array[1];
}

RangeI::RangeI(const std::vector<int>* array) {
    if (array == nullptr) throw std::invalid_argument("array");
    *this = RangeI(std::span<const int>(*array));
}

int RangeI::GetRandom() const {
    if (min == max) return min;
    if (max < INT_MAX) return engine::Random::Range(min, max + 1);
    // max + 1 does not exist: shift the range down by one, which gives the same value for the
    // same draw. The whole int range cannot be shifted and leaves out INT_MAX.
    if (min == INT_MIN) return engine::Random::Range(min, max);
    return engine::Random::Range(min - 1, max) + 1;
}

RangeI RangeI::Clamp(int lowest, int highest) const {
    return {min < lowest ? lowest : min, max > highest ? highest : max};
}

int RangeI::GetDistance() const {
    // The difference wraps as 32-bit arithmetic; only its absolute value can fail to exist.
    const auto difference = static_cast<int>(static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min));
    if (difference == INT_MIN) throw std::overflow_error("Negating the minimum value of a twos complement number is invalid.");
    return difference < 0 ? -difference : difference;
}

std::string RangeI::ToString() const { return fmt::format("({}, {})", min, max); }

int RangeI::GetHashCode() const {
    const std::uint32_t hash = static_cast<std::uint32_t>(min) * static_cast<std::uint32_t>(-1521134295) +
                               static_cast<std::uint32_t>(max) + 692483016u;
    return static_cast<int>(hash);
}
