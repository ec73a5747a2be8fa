#pragma once
// A boot test: the game started as the executable starts it (the repository's content, a fresh
// temporary data folder, the platform's stand-ins with an SDK that is ready at once) and run on
// the virtual clock; everything static is put back afterwards.

#include "core/ControlsManager.h"
#include "core/DeviceInfo.h"
#include "core/EventManager.h"
#include "core/GameBoot.h"
#include "core/GameManager.h"
#include "core/LevelLink.h"
#include "core/LevelManager.h"
#include "core/assets/AssetManager.h"
#include "core/debug/DebugPanel.h"
#include "core/remote/Remotes.h"
#include "core/save/Save.h"
#include "core/save/SaveFile.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/DataFolder.h"
#include "engine/io/File.h"
#include "engine/io/TempFolder.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "presentation/ui/GameUI.h"
#include "presentation/ui/LoadingScreen.h"
#include "world/level/WorldServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace qv::test {

class BootTest : public ::testing::Test {
protected:
    static constexpr float DT = 1.0f / 64.0f;  // exact in binary

    engine::test::TempFolder folder;
    std::unique_ptr<GameBoot> boot;

    void SetUp() override { Clean(); }
    void TearDown() override {
        boot.reset();
        Clean();
    }

    // Starts the game; `platform` is applied over an SDK that is ready at once. By default the run
    // is not a debug build, whatever this binary's build type.
    void Start(const std::string& platform = {}) {
        engine::DataFolder::SetPath(folder.Path().string());
        FreshSlots();
        DeviceInfo::Reset();  // the new records asked it; the loading scene decides afresh
        GameBoot::Options options;
        options.contentFolder = QV_CONTENT_DIR;
#ifdef QV_GENERATED_CONTENT_DIR
        options.generatedContentFolder = QV_GENERATED_CONTENT_DIR;
#endif
        options.dataFolder = folder.Path().string();
        options.platformSettingsText = platform.empty() ? R"({"sdk": {"initializeDelay": 0, "adSeconds": 1}, "app": {"debugBuild": false}})" : platform;
        boot = std::make_unique<GameBoot>(options);
    }

    // Starts the game and runs it until the loading screen has faded into the main menu.
    void StartToMainMenu(const std::string& platform = {}) {
        Start(platform);
        ASSERT_TRUE(RunUntil([] {
            GameManager* manager = GameManager::I();
            LoadingScreen* loading = GameUI::I() ? GameUI::I()->LoadingScreen() : nullptr;
            return manager && manager->Loaded() && loading && loading->Group() && loading->Group()->Alpha() == 0;
        })) << "the boot did not reach the main menu";
    }

    // Boots to the main menu and starts playing the first level, past the start flow.
    void StartPlaying() {
        StartToMainMenu();
        GameManager::I()->StartGame(0);
        StepSeconds(1);
    }

    static void Step(int frames = 1) { engine::Application::RunHeadless(frames, DT); }
    static void StepSeconds(float seconds) { Step(static_cast<int>(seconds / DT + 0.5f)); }
    // Steps until the condition holds (checked before each frame); false after `frames` frames.
    static bool RunUntil(const std::function<bool()>& condition, int frames = 600) {
        for (int i = 0; i < frames; ++i) {
            if (condition()) return true;
            Step();
        }
        return condition();
    }

    // Whether the file is on the disk once the save writer has written what it holds.
    bool Exists(const std::string& file) const {
        SaveFile::WaitForWrites();
        return engine::File::Exists(folder.Path().string() + file);
    }
    void WriteData(const std::string& file, const std::string& text) const {
        engine::DataFolder::SetPath(folder.Path().string());
        ASSERT_TRUE(engine::File::WriteAllText(folder.Path().string() + file, text));
    }

    static void Clean() {
        engine::Application::Shutdown();
        AssetManager::Shutdown();
        engine::AssetCatalogue::Shutdown();
        engine::Input::SetSource(nullptr);
        Remotes::Reset();
        DeviceInfo::Reset();
        LevelLink::Clear();
        WorldServices::ClearHooks();
        LevelManager::SetSpawnPointIndex(-1);
        DebugPanel::isPanelOpened = DebugPanel::fpsEnabled = DebugPanel::timerEnabled = false;
        DebugPanel::infoEnabled = DebugPanel::bannerPreviewEnabled = DebugPanel::godModeEnabled = false;
        engine::QualitySettings::Reset();
        engine::Screen::Reset();
        FreshSlots();
        EventManager::Initialize();
    }

    // Default records (their files in the current data folder), as at the start of a process.
    static void FreshSlots() {
        Save::SetSettingsData(Save::SettingsSaveData());
        Save::SetGameData(Save::GameSaveData());
        Save::SetItemData(Save::ItemSaveData());
    }
};

}  // namespace qv::test
