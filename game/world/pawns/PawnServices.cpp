#include "world/pawns/PawnServices.h"

#include "core/GameManager.h"
#include "core/GameState.h"
#include "core/debug/DebugPanel.h"

PawnServices& PawnServices::I() {
    static PawnServices services;
    return services;
}

void PawnServices::Install() {
    PawnServices& services = I();
    services.gameplayActive = [] {
        const GameManager* manager = GameManager::I();
        return manager && manager->currentGameState == GameState::Gameplay;
    };
    services.godMode = [] { return DebugPanel::godModeEnabled; };
}
