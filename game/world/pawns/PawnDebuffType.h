#pragma once
// The damage over time a pawn can suffer from the ground it stands on.

#include <cstdint>

enum class PawnDebuffType : std::int32_t { Fire = 0, Poison = 1 };
