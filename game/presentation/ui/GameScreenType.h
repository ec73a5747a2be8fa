#pragma once
// The keys of the screen registry; the first four equal the game states.

#include <cstdint>

enum class GameScreenType : std::int32_t {
    MainMenu = 0,
    Gameplay = 1,
    GameOver = 2,
    LevelComplete = 3,
    Settings = 4,
    Pause = 5,
    RateUs = 6,
    Shop = 7,  // no screen exists for it
    ResourceInventory = 8,
};

// The value's name ("MainMenu", ...); a value without a name gives its number.
const char* GameScreenTypeName(GameScreenType type);
