/*
 * Wires the lower layers to the managers and screens above them, so that world, pawn and economy
 * code can call upward without including those headers. The hooks are small functions that look up
 * the current manager on each call, not at installation, so this can run before the managers
 * exist. A hook whose target is absent does nothing or returns null, false or no view.
 */
#include "core/BootServices.h"

#include "core/ControlsManager.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/debug/DebugManager.h"
#include "features/creatures/CreatureServices.h"
#include "features/economy/EconomyServices.h"
#include "presentation/audio/MusicSystem.h"
#include "presentation/camera/CameraManager.h"
#include "presentation/ui/GameUI.h"
#include "presentation/ui/GameplayScreen.h"
#include "presentation/ui/InfoPopup.h"
#include "presentation/ui/LoadingScreen.h"
#include "world/level/WorldServices.h"
#include "world/pawns/PawnServices.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

#include <optional>

void InstallBootServices() {
    WorldServices::Hooks hooks;
    // The return type is spelled out because a lambda would otherwise return a copy; callers get
    // the level manager's own index and can change it.
    hooks.spawnPointIndex = []() -> int& { return LevelManager::SpawnPointIndex(); };
    hooks.selectPlaylist = [](PlanetType planetType) {
        if (MusicSystem* music = MusicSystem::I()) music->SelectPlaylist(planetType);
    };
    hooks.changeLevel = [](int levelIndex, int planetIndex, int spawnPointIndex, float delay) {
        if (GameManager* manager = GameManager::I()) manager->ChangeLevel(levelIndex, planetIndex, spawnPointIndex, delay);
    };
    hooks.restartScene = [] {
        if (GameManager* manager = GameManager::I()) manager->RestartScene({}, nullptr);
    };
    hooks.toggleControls = [](bool enabled) {
        if (ControlsManager* controls = ControlsManager::I()) controls->Toggle(enabled);
    };
    hooks.debugEnvironment = []() -> EnvironmentData* {
        DebugData* profile = DebugManager::Profile();
        return profile ? profile->environment.Get() : nullptr;
    };
    hooks.worldCamera = []() -> engine::Camera* {
        CameraManager* rig = CameraManager::I();
        return rig ? rig->WorldEngineCamera() : nullptr;
    };
    hooks.addLoadingProgress = [](float step) {
        // The step is added to the progress so far, so callers pass increments and not totals.
        if (GameUI* ui = GameUI::I())
            if (LoadingScreen* loading = ui->LoadingScreen()) loading->Progress += step;
    };
    hooks.showInfoPopup = [](engine::GameObject* popup, const std::string& text) {
        InfoPopup* info = popup ? popup->GetComponent<InfoPopup>() : nullptr;
        if (!info) return;
        // Without a text of the caller's the popup keeps its authored one.
        if (text.empty())
            info->Show(nullptr);
        else
            info->Show(text, nullptr);
    };
    WorldServices::SetHooks(std::move(hooks));
    // The world's panels (refineries, constructions) take taps through the world camera.
    engine::Canvas::SetDefaultWorldCamera([]() -> std::optional<engine::CameraView> {
        const CameraManager* rig = CameraManager::I();
        const engine::Camera* camera = rig ? rig->WorldEngineCamera() : nullptr;
        // A camera that is missing, disabled or on an inactive object gives no view at all.
        if (!camera || !camera->IsActiveAndEnabled()) return std::nullopt;
        engine::CameraView view;
        // Both matrices are read on each call, so the view follows the camera as it moves.
        view.worldToCamera = camera->WorldToCameraMatrix();
        view.projection = camera->ProjectionMatrix();
        return view;
    });
    PawnServices::Install();
    CreatureServices::Install();
    PawnServices::I().showInfoPopup = InfoPopup::ShowWorldInfo;

    EconomyServices::Hooks economy;
    economy.showPopup = [](EconomyPopup popup) {
        InfoPopup* info = popup.popup ? popup.popup->GetComponent<InfoPopup>() : nullptr;
        if (!info) {
            // With no popup to show, the callback runs at once, so a caller waiting for the end of
            // the popup is not left hanging.
            if (popup.onFinished) popup.onFinished();
            return;
        }
        // The callback is handed over to the popup, which makes this the last use of it here.
        info->ShowPooled(popup.text, popup.title, popup.position, popup.rotation, popup.scale, std::move(popup.onFinished));
    };
    economy.adBreakRunning = [] {
        GameUI* ui = GameUI::I();
        // Without a UI or a gameplay screen the answer is false, meaning that no break is running.
        return ui && ui->GameplayScreen() && ui->GameplayScreen()->ADBreakStarted();
    };
    economy.showAdBreak = [](const std::string& placement) {
        if (GameUI* ui = GameUI::I(); ui && ui->GameplayScreen()) ui->GameplayScreen()->ShowAdBreak(placement);
    };
    EconomyServices::SetHooks(std::move(economy));
}
