#pragma once
// The kinds of construction sound sets (the sound manager's `ConstructionSoundType`), saved and
// authored as integers.

#include <cstdint>

enum class ConstructionSoundType : std::int32_t {
    Tile = 0,
    Rocket = 1,
    WoodRefinery = 2,
    RockRefinery = 3,
    AxeRefinery = 4,
    PickRefinery = 5,
    WeaponRefinery = 6,
    Trader = 7,
    Excalibur = 8,
    Portal = 9,
    Bridge = 10,
    StoneBridge = 11,
    WoolRefinery = 12,
    Armorer = 13,
    Cage = 14,
    RopeBridge = 15,
    Harbour = 16,
    Ship = 17,
};
