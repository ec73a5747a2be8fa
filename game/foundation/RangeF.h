#pragma once
// A float range authored as a minimum and a maximum, with a random pick between them. The two
// values are kept as given: min may exceed max.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

struct RangeF {
    float min = 0;
    float max = 0;

    constexpr RangeF() = default;
    constexpr explicit RangeF(float uniformValue) : min(uniformValue), max(uniformValue) {}
    constexpr RangeF(float min, float max) : min(min), max(max) {}
    // {min, max}; any other length throws std::invalid_argument("Length of array is not 2").
    explicit RangeF(std::span<const float> array);
    // As above; a null array throws std::invalid_argument("array").
    explicit RangeF(const std::vector<float>* array);

    // min when min == max (no draw); else one float draw in [min, max], both ends included.
    float GetRandom() const;
    // The bounds in order (swapped when max < min).
    RangeF ValidateNormal() const;
    std::array<float, 2> ToArray() const { return {min, max}; }
    // Each of the two values clamped into [min, max] on its own.
    RangeF Clamp(float min, float max) const;
    float GetDistance() const;
    // "(min, max)".
    std::string ToString() const;

    // Exact float comparison of both values.
    bool Equals(const RangeF& other) const { return min == other.min && max == other.max; }
    friend bool operator==(const RangeF& a, const RangeF& b) { return a.Equals(b); }
    int GetHashCode() const;
};
