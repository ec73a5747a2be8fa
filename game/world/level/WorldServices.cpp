/*
 * Routes world code's requests to whichever functions start-up has installed. Every call looks in
 * one shared set of hooks and, when its own entry is empty, does nothing, logs the request or
 * finds a value itself. Callers therefore need not check whether a service exists.
 */
#include "world/level/WorldServices.h"

#include "engine/core/Debug.h"
#include "engine/render/Camera.h"
#include "presentation/camera/CameraManager.h"

namespace {

// The set is built on the first call, so it is ready however early in start-up that comes.
WorldServices::Hooks& Current() {
    static WorldServices::Hooks hooks;
    return hooks;
}

}  // namespace

int& WorldServices::SpawnPointIndex() {
    // The hook's integer and the default one are separate: an index stored before the hook is
    // installed does not carry over.
    if (Current().spawnPointIndex) return Current().spawnPointIndex();
    static int pending = -1;
    return pending;
}

void WorldServices::SelectPlaylist(PlanetType planetType) {
    if (Current().selectPlaylist) Current().selectPlaylist(planetType);
}

void WorldServices::ChangeLevel(int levelIndex, int planetIndex, int spawnPointIndex, float delay) {
    if (Current().changeLevel) {
        Current().changeLevel(levelIndex, planetIndex, spawnPointIndex, delay);
        return;
    }
    engine::Debug::LogFormat("Change of level asked for (level {0}, planet {1}, spawn point {2}, delay {3}) with no game to change it",
                             levelIndex, planetIndex, spawnPointIndex, delay);
}

void WorldServices::RestartScene() {
    if (Current().restartScene) {
        Current().restartScene();
        return;
    }
    engine::Debug::Log("A restart of the scene was asked for with no game to restart it");
}

void WorldServices::ToggleControls(bool enabled) {
    if (Current().toggleControls) Current().toggleControls(enabled);
}

EnvironmentData* WorldServices::DebugEnvironment() { return Current().debugEnvironment ? Current().debugEnvironment() : nullptr; }

engine::Camera* WorldServices::WorldCamera() {
    // A hook has the last word here, even when it returns null; only a rig without a camera falls
    // through to the main one.
    if (Current().worldCamera) return Current().worldCamera();
    if (const CameraManager* rig = CameraManager::I())
        if (engine::Camera* camera = rig->WorldEngineCamera()) return camera;
    return engine::Camera::Main();
}

void WorldServices::AddLoadingProgress(float amount) {
    if (Current().addLoadingProgress) Current().addLoadingProgress(amount);
}

void WorldServices::ShowInfoPopup(engine::GameObject* popup, const std::string& text) {
    if (Current().showInfoPopup) {
        Current().showInfoPopup(popup, text);
        return;
    }
    engine::Debug::Log("Info popup: " + text);
}

// Replaces the whole set, so a hook left empty in the new one goes back to its default.
void WorldServices::SetHooks(Hooks hooks) { Current() = std::move(hooks); }
