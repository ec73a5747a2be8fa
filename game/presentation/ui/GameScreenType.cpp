/*
 * Maps a screen type to fixed text, which GameUI puts into its error logs.
 */
#include "presentation/ui/GameScreenType.h"

const char* GameScreenTypeName(GameScreenType type) {
    switch (type) {
        case GameScreenType::MainMenu: return "MainMenu";
        case GameScreenType::Gameplay: return "Gameplay";
        case GameScreenType::GameOver: return "GameOver";
        case GameScreenType::LevelComplete: return "LevelComplete";
        case GameScreenType::Settings: return "Settings";
        case GameScreenType::Pause: return "Pause";
        case GameScreenType::RateUs: return "RateUs";
        case GameScreenType::Shop: return "Shop";
        case GameScreenType::ResourceInventory: return "ResourceInventory";
    }
    // Reached only by a number that matches none of the enumerators, such as 9 cast to
    // GameScreenType.
    return "Unknown";
}
