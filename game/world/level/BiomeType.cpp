/*
 * Uses the numeric value of a biome type as an index into a fixed table of names.
 */
#include "world/level/BiomeType.h"

#include <array>

namespace {
// Position i has to hold the name of the type with value i: 0 gives Meadows, 3 gives DarkForest.
// Inserting or moving a name shifts the ones after it. Too many names fail to compile, but too few
// leave empty views at the end without an error.
constexpr std::array<std::string_view, BIOME_TYPE_COUNT> NAMES = {
    "Meadows",
    "Hills",
    "Mountains",
    "DarkForest",
    "MysticalForest",
    "Nether",
    "Desert",
    "Ocean",
    "Arctic",
    "TropicalDungeonC1",
    "Default",
    "Caves",
    "BonusTiles",
    "Obsidian",
    "MountainsTop",
    "Sunnywood",
    "Trollfjord",
    "Crowfield",
    "CoalMines",
    "Swamp",
    "Shiprecks",
    "Tropics",
    "CoalMinesWalls",
    "SwampWater",
    "AutumnHills",
    "Lava",
    "DungeonA",
    "DungeonB",
    "DungeonC",
    "TropicalDungeonA",
    "TropicalDungeonAWalls",
    "TropicalDeadLand",
    "TropicalDungeonDCaves",
    "TropicalDungeonB",
    "TropicalDungeonBWalls",
    "TropicalWater",
    "TropicalDungeonEToxicGround",
    "TropicalDungeonEToxicLava",
    "TropicalDungeonEToxicGroundTop",
    "TropicalDungeonD",
    "TropicalDungeonDWalls",
    "TropicalDungeonEWalls",
    "TropicalDungeonC2",
    "TropicalDungeonSwamp",
    "TropicalDungeonCWalls",
    "TropicalDeadForest",
    "PoisonWater",
    "TropicalBeach",
    "TropicalWalls",
    "TropicalCursedLand",
    "TropicalHills",
    "TropicalSwampWater",
    "TropicalDungeonBoss1",
    "TropicalDungeonBoss2",
    "TropicalDungeonBossWalls",
    "TropicalDungeonBossBattle",
};
}  // namespace

std::string_view BiomeTypeName(BiomeType type) {
    const auto value = static_cast<int>(type);
    // The range is checked while the value is signed, as -1 would turn into a huge index once
    // cast.
    return value >= 0 && value < BIOME_TYPE_COUNT ? NAMES[static_cast<std::size_t>(value)] : std::string_view{};
}
