#pragma once
// What a pawn is doing with its hands.

#include <cstdint>

enum class PawnAction : std::int32_t { Idle = 0, UsingTool = 1, Stunned = 2 };
