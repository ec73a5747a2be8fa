#pragma once
// How a pawn (or raft) moves, chosen by the collision layer of the ground under it; the skin's
// animator receives it as its movement-type parameter.

#include <cstdint>

enum class MovementType : std::int32_t {
    Grounded = 0,
    Swimming = 1,
    HillClimbing = 2,
    MountainClimbing = 3,
    MountainTopClimbing = 4,
    CaveExploring = 5,
    Lava = 6,
    Swamp = 7,
    Dungeon = 8,
    Vehicle = 9,
    Underwater = 10,
};
