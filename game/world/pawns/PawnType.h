#pragma once
// The kind of a pawn, as flags (trigger volumes test sets of them; 0 is no flag).

#include <cstdint>

enum class PawnType : std::int32_t { Player = 1, Enemy = 2, Friend = 4, EnemyLarge = 8, FriendLarge = 16 };
