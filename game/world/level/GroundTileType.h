#pragma once
// The shape of a ground tile (authored; not read while the game runs).

#include <cstdint>

enum class GroundTileType : std::int32_t { Hexagon = 0, Pentagon = 1 };
