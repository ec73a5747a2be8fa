#pragma once
// The refinery kinds: they select a refinery's tier counter, ad placement and sounds. Saved and
// sent as integers.

#include <cstdint>

enum class RefineryType : std::int32_t {
    None = 0,
    Wood = 1,
    Rock = 2,
    Axe = 3,
    Pickaxe = 4,
    Sword = 5,
    Trader = 6,
    Tailor = 7,
    Wool = 8,
    Raft = 9,
};
