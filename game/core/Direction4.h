#pragma once
// The four directions of a swipe.

enum class Direction4 { Up = 0, Right = 1, Down = 2, Left = 3 };
