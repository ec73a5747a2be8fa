#pragma once
// The kind of a planet; it chooses the music playlist of the level.

#include <cstdint>

enum class PlanetType : std::int32_t { Default = 0, Dungeon = 1 };
