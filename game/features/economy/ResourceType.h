#pragma once
// The resource kinds. Saved and sent as their integer values; the item save and the per-type
// refresh events use the values 0 to 31 directly as keys and indexes.

#include <cstdint>

enum class ResourceType : std::int32_t {
    None = 0,
    Wood = 1,
    Rock = 2,
    Plank = 3,
    Steel = 4,
    Uranium = 5,
    Sulphur = 6,
    Coin = 7,
    Azurite = 8,
    Amethyst = 9,
    Mushroom = 10,
    Lava = 11,
    Cactus = 12,
    SourceCore = 13,
    Diamond = 14,
    Ruby = 15,
    Meat = 16,
    Bone = 17,
    Crock = 18,
    Bear = 19,
    Wool = 20,
    Gear = 21,
    Coal = 22,
    Wheat = 23,
    Key = 24,
    Troll = 25,
    Captain = 26,
    Tailor = 27,
    Farmer = 28,
    Adventurer = 29,
    Ghoststone = 30,
    Crab = 31,
};

// The number of values of ResourceType.
inline constexpr int RESOURCE_TYPE_COUNT = 32;
