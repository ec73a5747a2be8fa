/*
 * Answers each query from one shared hook table, tested first, and turns to the live game services
 * when the matching hook is empty. No answer is kept: the table and the services are consulted
 * again at each call. A hook set later, or a manager created later, therefore counts from the next
 * query on.
 */
#include "core/save/SaveServices.h"

#include "core/DeviceInfo.h"
#include "core/LevelManager.h"
#include "core/assets/AssetManager.h"
#include "core/remote/Remotes.h"
#include "foundation/Vibration.h"

#include <utility>

namespace {

// Built on first use, so it exists even when a query or SetHooks runs during static
// initialisation.
SaveServices::Hooks& CurrentHooks() {
    static SaveServices::Hooks hooks;
    return hooks;
}

}  // namespace

const RemoteGameConfig& SaveServices::RemoteConfig() {
    if (CurrentHooks().remoteConfig) return CurrentHooks().remoteConfig();
    return Remotes::Config();
}

int SaveServices::DeviceTier() {
    if (CurrentHooks().deviceTier) return CurrentHooks().deviceTier();
    return static_cast<int>(DeviceInfo::deviceTier());
}

void SaveServices::ToggleHaptics(bool enabled) {
    if (CurrentHooks().toggleHaptics)
        CurrentHooks().toggleHaptics(enabled);
    else
        Quorvane::Vibration::Toggle(enabled);
}

std::string SaveServices::CurrentLevelName() {
    if (CurrentHooks().currentLevelName) return CurrentHooks().currentLevelName();
    const LevelManager* levels = LevelManager::I();
    const Level* level = levels ? levels->CurrentLevel() : nullptr;
    return level ? level->gameObject()->name : std::string();
}

const AssetData* SaveServices::Assets() {
    if (CurrentHooks().assets) return CurrentHooks().assets();
    const AssetManager* manager = AssetManager::I();
    return manager ? manager->Assets() : nullptr;
}

const LevelAssetsData* SaveServices::LevelAssets() {
    if (CurrentHooks().levelAssets) return CurrentHooks().levelAssets();
    const AssetManager* manager = AssetManager::I();
    return manager ? manager->LevelAssetsData() : nullptr;
}

// Replaces the whole table rather than merging: passing Hooks with just deviceTier set returns the
// other five services to their defaults.
void SaveServices::SetHooks(Hooks hooks) { CurrentHooks() = std::move(hooks); }
