/*
 * Holds the one shared set of pawn service hooks and fills three of them from the game's own
 * state.
 */
#include "world/pawns/PawnServices.h"

#include "core/GameManager.h"
#include "presentation/camera/CameraManager.h"
#include "core/GameState.h"
#include "core/debug/DebugPanel.h"

PawnServices& PawnServices::I() {
    static PawnServices services;
    return services;
}

void PawnServices::Install() {
    PawnServices& services = I();
    services.gameplayActive = [] {
        // Looked up on every call, so Install may run before the manager exists; until then
        // gameplay counts as off.
        const GameManager* manager = GameManager::I();
        return manager && manager->currentGameState == GameState::Gameplay;
    };
    services.godMode = [] { return DebugPanel::godModeEnabled; };
    // World widgets (health bars) face the way the rig's world camera looks.
    services.worldCameraRotation = [] {
        const CameraManager* rig = CameraManager::I();
        return rig ? rig->WorldCameraRotation() : engine::Quaternion::Identity();
    };
}
