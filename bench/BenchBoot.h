#pragma once
// What the benchmarks that start the whole game share: a fresh data folder per start, and putting
// every static back between starts, as a new process would find it.

#include "core/DeviceInfo.h"
#include "core/EventManager.h"
#include "core/GameBoot.h"
#include "core/assets/AssetManager.h"
#include "core/remote/Remotes.h"
#include "core/save/Save.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/io/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace benchboot {

inline void Clean() {
    engine::Application::Shutdown();
    AssetManager::Shutdown();
    engine::AssetCatalogue::Shutdown();
    engine::Input::SetSource(nullptr);
    Remotes::Reset();
    DeviceInfo::Reset();
    Save::SetSettingsData(Save::SettingsSaveData());
    Save::SetGameData(Save::GameSaveData());
    Save::SetItemData(Save::ItemSaveData());
    EventManager::Initialize();
}

// A new empty folder under the system's temporary folder, made the data folder.
inline std::string FreshDataFolder(const char* prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    engine::DataFolder::SetPath(pattern);
    return pattern;
}

// The options of a start as the executable makes them, on the build's content.
inline GameBoot::Options BootOptions(const std::string& dataFolder) {
    GameBoot::Options options;
    options.contentFolder = QV_CONTENT_DIR;
#ifdef QV_GENERATED_CONTENT_DIR
    options.generatedContentFolder = QV_GENERATED_CONTENT_DIR;
#endif
    options.dataFolder = dataFolder;
    return options;
}

}  // namespace benchboot
