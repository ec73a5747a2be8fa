#pragma once
// The character sound sets of the sound manager; a pawn's data names the one it uses.

#include <cstdint>

enum class PawnSoundSet : std::int32_t {
    Player = 0,
    Troll = 1,
    Bandit = 2,
    Fungi = 3,
    TreeMan = 4,
    Skeleton = 5,
    Bear = 6,
    TrollBig = 7,
    Crocodile = 8,
    BigSpider = 9,
    Spider = 10,
};
