#pragma once
// A save test: a real temporary data folder, the services the records consult under the test's
// control (remote settings, device tier, haptics, level name, catalogues), a fresh event hub, a
// fixed local clock and fresh record slots.

#include "core/EventManager.h"
#include "core/remote/TesmonGameConfig.h"
#include "core/save/LocalClock.h"
#include "core/save/Save.h"
#include "core/save/SaveFile.h"
#include "core/save/SaveServices.h"
#include "engine/io/DataFolder.h"
#include "engine/io/File.h"
#include "engine/io/TempFolder.h"
#include "game/CatalogueFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qv::test {

class SaveFixture : public ::testing::Test {
protected:
    static constexpr std::int64_t NOW_TICKS = 638'712'345'678'901'234;

    engine::test::TempFolder folder;
    TesmonGameConfig remote;
    int deviceTier = 1;
    std::vector<bool> hapticsToggles;
    std::string levelName = "Level_Island";
    Catalogues catalogues;

    void SetUp() override {
        engine::DataFolder::SetPath(folder.Path().string());
        SaveServices::Hooks hooks;
        hooks.remoteConfig = [this]() -> const RemoteGameConfig& { return remote; };
        hooks.deviceTier = [this] { return deviceTier; };
        hooks.toggleHaptics = [this](bool enabled) { hapticsToggles.push_back(enabled); };
        hooks.currentLevelName = [this] { return levelName; };
        hooks.assets = [this] { return &catalogues.assets; };
        hooks.levelAssets = [this] { return &catalogues.levelAssets; };
        SaveServices::SetHooks(std::move(hooks));
        EventManager::Initialize();
        LocalClock::SetNowForTests(NOW_TICKS);
        FreshSlots();
    }

    void TearDown() override {
        engine::File::ClearInjectedFailure();
        LocalClock::SetNowForTests(std::nullopt);
        FreshSlots();
        SaveServices::ClearHooks();
    }

    // Default records in the three slots and no file loaded yet, as at the start of a new process.
    static void FreshSlots() {
        SaveFile::ForgetAll();
        Save::SetSettingsData(Save::SettingsSaveData());
        Save::SetGameData(Save::GameSaveData());
        Save::SetItemData(Save::ItemSaveData());
    }

    // The first step of the boot sequence.
    static void LoadAll() {
        Save::SettingsData().Load();
        Save::GameData().Load();
        Save::ItemData().Load();
    }

    // A restart of the game: new process memory, then the boot's loads.
    void Restart() {
        FreshSlots();
        LoadAll();
    }

    std::string PathOf(const std::string& fileName) const { return folder.Path().string() + fileName; }
    bool Exists(const std::string& fileName) const { return engine::File::Exists(PathOf(fileName)); }
    // What the disk holds once the writes handed to the save writer are done.
    std::string Read(const std::string& fileName) const {
        SaveFile::WaitForWrites();
        return engine::File::ReadAllText(PathOf(fileName)).text;
    }
    void Write(const std::string& fileName, const std::string& text) const {
        ASSERT_TRUE(engine::File::WriteAllText(PathOf(fileName), text));
    }

    // The texts of the copies kept aside for a save file ("<file>.<reason>-...").
    std::vector<std::string> KeptAside(const std::string& fileName, std::string_view reason = SaveFile::DAMAGED) const {
        const std::string prefix = std::filesystem::path(fileName).filename().string() + "." + std::string(reason) + "-";
        std::vector<std::string> texts;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            if (entry.path().filename().string().rfind(prefix, 0) == 0)
                texts.push_back(engine::File::ReadAllText(entry.path()).text);
        return texts;
    }
};

inline constexpr const char* DEFAULT_GAME_FILE =
    R"({"saveVersion":"1.7.3","showedRateUs":false,"panelToolsExpanded":true,"panelResourcesExpanded":true,)"
    R"("currentLevel":0,"previousLevel":0,"currentPlanet":0,"previousPlanet":0,)"
    R"("levels":[{"i":0,"ci":0,"cn":"","p":[],"r":[],"c":[],"s":[],"m":[],"ms":[]}],"refineryTiersData":[],)"
    R"("currentChunk":0,"currentChunkName":"","pickups":[],"refineries":[],"refineryTiers":[],"constructions":[]})";

inline constexpr const char* DEFAULT_ITEM_FILE =
    R"({"saveVersion":"1.7.3","resources":[],"unlockedTools":[],"equippedTools":[],"unlockedArmors":[],"equippedArmors":[]})";

}  // namespace qv::test
