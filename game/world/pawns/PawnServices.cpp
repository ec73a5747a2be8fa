#include "world/pawns/PawnServices.h"

#include "core/GameManager.h"
#include "engine/core/Transform.h"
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
        const GameManager* manager = GameManager::I();
        return manager && manager->currentGameState == GameState::Gameplay;
    };
    services.godMode = [] { return DebugPanel::godModeEnabled; };
    // World widgets (health bars) face the way the rig's world camera looks.
    services.worldCameraRotation = [] {
        const CameraManager* rig = CameraManager::I();
        const engine::Camera* camera = rig ? rig->WorldCamera().Camera() : nullptr;
        return camera ? camera->transform()->Rotation() : engine::Quaternion::Identity();
    };
}
