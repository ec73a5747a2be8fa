#include "core/save/SaveServices.h"

#include "core/remote/TesmonGameConfig.h"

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

// TO WIRE: Quorvane::Vibration::Toggle(enabled).
void SaveServices::ToggleHaptics(bool enabled) {
    if (CurrentHooks().toggleHaptics) CurrentHooks().toggleHaptics(enabled);
}

// TO WIRE: the name of LevelManager::I()->CurrentLevel(), empty when no level is loaded.
std::string SaveServices::CurrentLevelName() {
    if (CurrentHooks().currentLevelName) return CurrentHooks().currentLevelName();
    return {};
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
