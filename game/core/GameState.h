#pragma once
// The four game states. The number is also the screen opened for the state and what the camera
// rig receives.

#include <cstdint>

enum class GameState : std::int32_t { MainMenu = 0, Gameplay = 1, GameOver = 2, LevelComplete = 3 };

// The state's name ("MainMenu", ...); "Unknown" for any other value.
inline const char* GameStateName(GameState state) {
    switch (state) {
        case GameState::MainMenu: return "MainMenu";
        case GameState::Gameplay: return "Gameplay";
        case GameState::GameOver: return "GameOver";
        case GameState::LevelComplete: return "LevelComplete";
    }
    return "Unknown";
}
