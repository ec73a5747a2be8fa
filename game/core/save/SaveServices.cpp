#include "core/save/SaveServices.h"

#include "core/DeviceInfo.h"
#include "core/LevelManager.h"
#include "core/remote/Remotes.h"

#include <utility>

namespace {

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

// TO WIRE: Quorvane::Vibration::Toggle(enabled).
void SaveServices::ToggleHaptics(bool enabled) {
    if (CurrentHooks().toggleHaptics) CurrentHooks().toggleHaptics(enabled);
}

std::string SaveServices::CurrentLevelName() {
    if (CurrentHooks().currentLevelName) return CurrentHooks().currentLevelName();
    const LevelManager* levels = LevelManager::I();
    const Level* level = levels ? levels->CurrentLevel() : nullptr;
    return level ? level->gameObject()->name : std::string();
}

// TO WIRE: AssetManager::I()->Assets().
const AssetData* SaveServices::Assets() {
    if (CurrentHooks().assets) return CurrentHooks().assets();
    return nullptr;
}

// TO WIRE: AssetManager::I()->LevelAssetsData().
const LevelAssetsData* SaveServices::LevelAssets() {
    if (CurrentHooks().levelAssets) return CurrentHooks().levelAssets();
    return nullptr;
}

void SaveServices::SetHooks(Hooks hooks) { CurrentHooks() = std::move(hooks); }
