#pragma once
// The armor kinds. Saved and sent as integers.

#include <cstdint>

enum class ArmorType : std::int32_t { None = 0, Chestplate = 1, Helmet = 2 };

// The number of values of ArmorType.
inline constexpr int ARMOR_TYPE_COUNT = 3;
