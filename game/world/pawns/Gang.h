#pragma once
// A pawn's side: pawns attack every attackable of a different gang (Neutral included).

#include <cstdint>

enum class Gang : std::int32_t {
    Neutral = 0,
    Player = 1,
    Troll = 2,
    Treeman = 3,
    Bandit = 4,
    Shroom = 5,
    Bigfoot = 6,
    Pirate = 7,
    Fields = 8,
    Animals = 9,
    Kraken = 10,
};
