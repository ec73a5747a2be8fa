#pragma once
// The kind of a hit: what damaged a pawn, and what killed it.

#include <cstdint>

enum class AttackType : std::int32_t { None = 0, Melee = 1, Shark = 2, Debuff = 3, Kraken = 4 };
