#pragma once
// The source that chose a level.

#include <cstdint>
#include <string>

enum class LevelType : std::int32_t { Debug = 0, Manual = 1, Random = 2 };

// The value's name ("Debug", "Manual", "Random"); a value without a name gives its number.
std::string LevelTypeName(LevelType type);
