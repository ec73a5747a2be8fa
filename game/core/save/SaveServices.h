#pragma once
// The services outside the save files that the records consult: the remote settings and the
// device's quality tier (defaults of a new settings record), haptics (switched after the settings
// load), the loaded level's name (the first chunk's name) and the two catalogues (tool tiers and
// the migration of old pickups). Each answer comes from the hook set with SetHooks when there is
// one, else from the default in SaveServices.cpp. This table is the records' only way out.
//
// Connected: RemoteConfig -> Remotes::Config(); DeviceTier -> DeviceInfo::deviceTier;
// CurrentLevelName -> the name of LevelManager::I()->CurrentLevel() (empty without a level);
// ToggleHaptics -> Quorvane::Vibration::Toggle; Assets and LevelAssets -> the asset manager's
// catalogues (none while there is no manager).
// Main thread only.

#include <functional>
#include <string>

class AssetData;
class LevelAssetsData;
class RemoteGameConfig;

class SaveServices {
public:
    // Empty members fall back to the defaults.
    struct Hooks {
        std::function<const RemoteGameConfig&()> remoteConfig;
        std::function<int()> deviceTier;
        std::function<void(bool)> toggleHaptics;
        std::function<std::string()> currentLevelName;
        std::function<const AssetData*()> assets;
        std::function<const LevelAssetsData*()> levelAssets;
    };

    static const RemoteGameConfig& RemoteConfig();
    // 0 for the low tier, 1 for the high tier.
    static int DeviceTier();
    static void ToggleHaptics(bool enabled);
    static std::string CurrentLevelName();
    // The game-wide catalogue, or null when there is none yet.
    static const AssetData* Assets();
    // The catalogue of level-tuned entries, or null when there is none yet.
    static const LevelAssetsData* LevelAssets();

    static void SetHooks(Hooks hooks);
    static void ClearHooks() { SetHooks({}); }
};
