/*
 * Installs the save hooks with chosen entries left empty, then checks that the save records act on
 * the engine's own vibration switch and on the AssetManager's catalogues. Each test first calls
 * Unhook to pick the empty entries, then loads or changes a record and reads the outcome from
 * global state. That state outlives a test, so the fixture's TearDown puts it back before the next
 * one.
 */
#include "core/save/SaveServices.h"

#include "SaveFixture.h"
#include "core/assets/AssetManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "foundation/Vibration.h"

#include <gtest/gtest.h>

namespace {

// The records reach the game's own services when no test hook stands in for them.
class SaveServicesTest : public qv::test::SaveFixture {
protected:
    // A test's AssetManager points into the fixture's catalogues, so it is shut down before the
    // base teardown runs.
    void TearDown() override {
        engine::Application::Shutdown();
        AssetManager::Shutdown();
        Quorvane::Vibration::Toggle(false);
        SaveFixture::TearDown();
    }

    // The fixture's hooks, without the ones named.
    void Unhook(bool haptics, bool catalogues) {
        // A true flag leaves its hook empty. The set is built from nothing and replaces the
        // earlier one whole, so the remote config and device tier have to be filled in again here.
        SaveServices::Hooks hooks;
        hooks.remoteConfig = [this]() -> const RemoteGameConfig& { return remote; };
        hooks.deviceTier = [this] { return deviceTier; };
        if (!haptics) hooks.toggleHaptics = [this](bool enabled) { hapticsToggles.push_back(enabled); };
        if (!catalogues) {
            hooks.assets = [this] { return &this->catalogues.assets; };
            hooks.levelAssets = [this] { return &this->catalogues.levelAssets; };
        }
        SaveServices::SetHooks(std::move(hooks));
    }
};

TEST_F(SaveServicesTest, SettingsLoadSwitchesTheGamesHapticsWithAndWithoutAFile) {
    Unhook(true, false);
    for (const bool withFile : {false, true}) {
        for (const int remoteValue : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "file " << withFile << ", remote " << remoteValue);
            remote.hapticsEnabled = remoteValue;
            // Starts from the opposite state, so the check passes only if Load really switches it:
            // with remote 1 it begins off and must end on.
            Quorvane::Vibration::Toggle(remoteValue == 0);
            if (withFile) Write("/Settings.json", remoteValue ? R"({"hapticsEnabled":true})" : R"({"hapticsEnabled":false})");
            FreshSlots();
            Save::SettingsData().Load();
            EXPECT_EQ(Quorvane::Vibration::Enabled(), remoteValue == 1);
        }
    }
}

TEST_F(SaveServicesTest, UnlocksRaiseTiersThroughTheAssetManagersCatalogue) {
    Unhook(false, true);
    catalogues.Tool("Axe2", ToolType::Axe, 2).refineryType = RefineryType::Axe;
    EXPECT_EQ(SaveServices::Assets(), nullptr);
    EXPECT_EQ(SaveServices::LevelAssets(), nullptr);

    engine::GameObject* holder = engine::GameObject::Create("AssetManager");
    // Kept inactive while the catalogue pointers are filled in, so that the manager has both by
    // the time it is activated.
    holder->SetActive(false);
    AssetManager* manager = holder->AddComponent<AssetManager>();
    manager->assetData = &catalogues.assets;
    manager->levelAssetsData = &catalogues.levelAssets;
    holder->SetActive(true);
    ASSERT_EQ(AssetManager::I(), manager);
    EXPECT_EQ(SaveServices::Assets(), &catalogues.assets);
    EXPECT_EQ(SaveServices::LevelAssets(), &catalogues.levelAssets);

    LoadAll();
    Save::ItemData().UnlockTool("Axe2", ToolType::Axe, true, true);
    // The tool record has tier 2 and refinery type Axe, so unlocking it must lift that refinery's
    // tier to 2.
    EXPECT_EQ(Save::GameData().GetRefineryTierSaveData(RefineryType::Axe)->TierCurrent(), 2);
}

}  // namespace
