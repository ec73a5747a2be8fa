#include "presentation/ui/GameplayScreen.h"

#include "core/GameManager.h"

void GameplayScreen::Initialize() {
    GameScreen::Initialize();
    Bind(pauseButton, [] {
        if (GameManager* manager = GameManager::I()) manager->Pause();
    });
}

void GameplayScreen::AdBreakHidden() { ++adBreaksHidden; }
