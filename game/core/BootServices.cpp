#include "core/BootServices.h"

#include "core/ControlsManager.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "world/level/WorldServices.h"

void InstallBootServices() {
    WorldServices::Hooks hooks;
    hooks.spawnPointIndex = []() -> int& { return LevelManager::SpawnPointIndex(); };
    hooks.changeLevel = [](int levelIndex, int planetIndex, int spawnPointIndex, float delay) {
        if (GameManager* manager = GameManager::I()) manager->ChangeLevel(levelIndex, planetIndex, spawnPointIndex, delay);
    };
    hooks.toggleControls = [](bool enabled) {
        if (ControlsManager* controls = ControlsManager::I()) controls->Toggle(enabled);
    };
    WorldServices::SetHooks(std::move(hooks));
}
