#pragma once
// An integer range authored as a minimum and a maximum (both included), with a random pick
// between them. The two values are kept as given: min may exceed max.

#include <array>
#include <span>
#include <string>
#include <vector>

struct RangeI {
    int min = 0;
    int max = 0;

    static const RangeI Zero;

    constexpr RangeI() = default;
    constexpr explicit RangeI(int uniformValue) : min(uniformValue), max(uniformValue) {}
    constexpr RangeI(int min, int max) : min(min), max(max) {}
    // {min, max}; any other length throws std::invalid_argument("Length of array is not 2").
    explicit RangeI(std::span<const int> array);
    // As above; a null array throws std::invalid_argument("array").
    explicit RangeI(const std::vector<int>* array);

    // min when min == max (no draw); else one integer draw in [min, max + 1), so max is included.
    int GetRandom() const;
    // (min, min) when min > max; else unchanged.
    RangeI ValidateNormal() const { return min > max ? RangeI(min, min) : *this; }
    std::array<int, 2> ToArray() const { return {min, max}; }
    // min raised to at least the given min, max lowered to at most the given max, each alone.
    RangeI Clamp(int min, int max) const;
    int GetDistance() const;
    // "(min, max)".
    std::string ToString() const;

    bool Equals(const RangeI& other) const { return min == other.min && max == other.max; }
    friend bool operator==(const RangeI& a, const RangeI& b) { return a.Equals(b); }
    int GetHashCode() const;
};

inline constexpr RangeI RangeI::Zero{0, 0};
