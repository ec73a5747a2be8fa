#include "core/save/SaveServices.h"

#include "core/assets/AssetManager.h"
#include "core/remote/TesmonGameConfig.h"
#include "foundation/Vibration.h"

#include <utility>

namespace {

SaveServices::Hooks& CurrentHooks() {
    static SaveServices::Hooks hooks;
    return hooks;
}

}  // namespace

// TO WIRE: Remotes::Config().
const RemoteGameConfig& SaveServices::RemoteConfig() {
    if (CurrentHooks().remoteConfig) return CurrentHooks().remoteConfig();
    static const TesmonGameConfig defaults;
    return defaults;
}

// TO WIRE: DeviceInfo::deviceTier. A desktop counts as the high tier until then.
int SaveServices::DeviceTier() {
    if (CurrentHooks().deviceTier) return CurrentHooks().deviceTier();
    return 1;
}

void SaveServices::ToggleHaptics(bool enabled) {
    if (CurrentHooks().toggleHaptics)
        CurrentHooks().toggleHaptics(enabled);
    else
        Quorvane::Vibration::Toggle(enabled);
}

// TO WIRE: the name of LevelManager::I()->CurrentLevel(), empty when no level is loaded.
std::string SaveServices::CurrentLevelName() {
    if (CurrentHooks().currentLevelName) return CurrentHooks().currentLevelName();
    return {};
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

void SaveServices::SetHooks(Hooks hooks) { CurrentHooks() = std::move(hooks); }
