#pragma once
// The four game states. The number is also the screen opened for the state and what the camera
// rig receives.

#include <cstdint>

enum class GameState : std::int32_t { MainMenu = 0, Gameplay = 1, GameOver = 2, LevelComplete = 3 };
