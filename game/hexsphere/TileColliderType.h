#pragma once
// The collider a hex-sphere planet puts on each of its tiles.

#include <cstdint>

enum class TileColliderType : std::int32_t { Mesh = 0, Sphere = 1, Box = 2 };
