#pragma once
// The hand that holds a tool (Both is held in the right hand).

#include <cstdint>

enum class Hand : std::int32_t { Left = 0, Right = 1, Both = 2 };
