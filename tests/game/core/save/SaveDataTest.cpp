/*
 * Runs the three top-level records, settings, game and items, against real files, from the first
 * start through restarts to damaged and empty input. Files are compared as whole texts, so key
 * order and number format are part of what is fixed. A test sets the remote values and the device
 * tier first, because the loads take missing settings from them, then loads, and uses Restart() to
 * act as a new process. The version comparison that the migrations need is tested directly.
 */
#include "core/save/Save.h"

#include "SaveFixture.h"
#include "engine/core/Debug.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace {

using engine::LogCapture;
using engine::LogType;
using qv::test::DEFAULT_GAME_FILE;
using qv::test::DEFAULT_ITEM_FILE;

class SaveDataTest : public qv::test::SaveFixture {};

TEST_F(SaveDataTest, FirstStartWritesTheGameAndItemFilesByteForByteAndNoSettingsFile) {
    remote.audioMusicEnabled = 0;
    remote.hapticsEnabled = 0;
    deviceTier = 0;
    // SetUp already made records under the old remote values and tier, so the slots are made again
    // after the change.
    FreshSlots();
    const auto writesBefore = SaveFile::WriteCount();

    LoadAll();

    // A missing settings file is not created by the load; only the explicit Save below writes it.
    // The other two files are created at once.
    EXPECT_FALSE(Exists("/Settings.json"));
    EXPECT_EQ(Read("/SaveData.json"), DEFAULT_GAME_FILE);
    EXPECT_EQ(Read("/ItemSaveData.json"), DEFAULT_ITEM_FILE);
    // Each file once: the game file's reset, migration and new level record are made in memory.
    EXPECT_EQ(SaveFile::WriteCount() - writesBefore, 2u);
    // Two entries mean that no temporary file and no copy kept aside was left in the folder.
    EXPECT_EQ(folder.EntryCount(), 2u);

    const auto& settings = Save::SettingsData();
    EXPECT_TRUE(settings.musicMuted);
    EXPECT_FALSE(settings.soundMuted);
    EXPECT_FALSE(settings.hapticsEnabled);
    EXPECT_EQ(settings.qualityTierIndex, 0);
    // The haptics hook is called once during the loads, with the value the settings ended up with.
    EXPECT_EQ(hapticsToggles, std::vector<bool>{false});

    Save::SettingsData().Save();
    EXPECT_EQ(Read("/Settings.json"),
              R"({"musicVolume":1,"soundVolume":1,"musicMuted":true,"soundMuted":false,"hapticsEnabled":false,"qualityTierIndex":0})");
}

TEST_F(SaveDataTest, SecondStartReadsWhatTheFirstWroteAndWritesNothing) {
    LoadAll();
    Save::SettingsData().musicVolume = 0.3f;
    Save::SettingsData().Save();
    const std::string game = Read("/SaveData.json");
    const auto writesBefore = SaveFile::WriteCount();

    Restart();

    EXPECT_EQ(SaveFile::WriteCount(), writesBefore);
    EXPECT_EQ(Read("/SaveData.json"), game);
    EXPECT_EQ(Save::SettingsData().musicVolume, 0.3f);
}

TEST_F(SaveDataTest, FloatsReadBackBitForBit) {
    // Includes the smallest denormal, a value near the largest float and negative zero. 16777217
    // is 2^24 + 1, which a float cannot hold, so it is already rounded to 16777216 here.
    const float values[] = {0.1f, 1.0f / 3.0f, std::numeric_limits<float>::denorm_min(), 3.4028e38f, -0.0f,
                            16777217.0f, 0.7f};
    // Without a first load the saves in the loop would write nothing.
    Save::SettingsData().Load();
    for (float value : values) {
        Save::SettingsData().musicVolume = value;
        Save::SettingsData().soundVolume = -value;
        Save::SettingsData().Save();
        // Puts a default record in the slot, so the value checked next can only have come from the
        // file.
        Save::SetSettingsData(Save::SettingsSaveData());
        Save::SettingsData().Load();
        // Compares bits because == treats 0.0 and -0.0 as equal and would miss a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(Save::SettingsData().musicVolume), std::bit_cast<std::uint32_t>(value)) << value;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(Save::SettingsData().soundVolume), std::bit_cast<std::uint32_t>(-value)) << value;
    }
}

TEST_F(SaveDataTest, MalformedSettingsKeepTheValuesInMemoryTakeTheDeviceTierAndKeepTheFileAside) {
    Save::SettingsData().musicVolume = 0.25f;
    Save::SettingsData().qualityTierIndex = 1;
    deviceTier = 0;
    Write("/Settings.json", R"({"musicVolume":0.5,"soundVol)");
    LogCapture log;

    Save::SettingsData().Load();

    EXPECT_TRUE(log.Contains("The save file in " + PathOf("/Settings.json") + " was invalid! Exception: ", LogType::Error));
    // The text breaks off after a complete musicVolume of 0.5, yet nothing of it is taken: the
    // volume in memory stays. Only the quality tier changes, from 1 to the device's 0.
    EXPECT_EQ(Save::SettingsData().musicVolume, 0.25f);
    EXPECT_EQ(Save::SettingsData().qualityTierIndex, 0);
    EXPECT_EQ(Read("/Settings.json"),
              R"({"musicVolume":0.25,"soundVolume":1,"musicMuted":false,"soundMuted":false,"hapticsEnabled":true,"qualityTierIndex":0})");
    EXPECT_EQ(KeptAside("/Settings.json"), std::vector<std::string>{R"({"musicVolume":0.5,"soundVol)"});
}

TEST_F(SaveDataTest, EmptySettingsFileGivesADefaultRecordWithTheDeviceTier) {
    Save::SettingsData().musicVolume = 0.25f;
    remote.audioSoundEnabled = 0;
    Write("/Settings.json", "");
    LogCapture log;

    // An empty file is handled differently from a malformed one: the record is replaced by
    // defaults, so the volume goes from 0.25 back to 1, and the remote value mutes the sound.
    Save::SettingsData().Load();

    EXPECT_TRUE(log.Contains("Unable to read SettingsSaveData json", LogType::Error));
    EXPECT_EQ(Read("/Settings.json"),
              R"({"musicVolume":1,"soundVolume":1,"musicMuted":false,"soundMuted":true,"hapticsEnabled":true,"qualityTierIndex":1})");
    EXPECT_EQ(hapticsToggles, std::vector<bool>{true});
}

TEST_F(SaveDataTest, SettingsWithoutAKeyTakeTheRemoteDefaultAndSwitchHapticsByIt) {
    remote.hapticsEnabled = 0;
    Write("/Settings.json", R"({"musicVolume":0.5,"soundVolume":0.75,"musicMuted":true,"soundMuted":false,"qualityTierIndex":0,"extra":1})");

    Save::SettingsData().Load();

    const auto& settings = Save::SettingsData();
    EXPECT_EQ(settings.musicVolume, 0.5f);
    EXPECT_EQ(settings.soundVolume, 0.75f);
    EXPECT_TRUE(settings.musicMuted);
    // The file has no hapticsEnabled key, so the remote 0 decides and the hook is switched off
    // with it. The unknown key "extra" is passed over without a copy being made at load.
    EXPECT_FALSE(settings.hapticsEnabled);
    EXPECT_EQ(settings.qualityTierIndex, 0);
    EXPECT_EQ(hapticsToggles, std::vector<bool>{false});
    EXPECT_TRUE(KeptAside("/Settings.json").empty());
}

TEST_F(SaveDataTest, OverrideSaveWritesTheTextAndTheNextBootResetsThatRecord) {
    LoadAll();
    Save::GameData().SetPlanet(2);
    // Writes the given text as it stands and leaves the record in memory alone, so the planet is
    // still 2 afterwards.
    Save::GameData().OverrideSave("not a record");

    EXPECT_EQ(Read("/SaveData.json"), "not a record");
    EXPECT_EQ(Save::GameData().currentPlanet, 2);

    LogCapture log;
    Restart();
    EXPECT_TRUE(log.Contains("The save file in " + PathOf("/SaveData.json") + " was invalid! Exception: ", LogType::Error));
    EXPECT_EQ(Read("/SaveData.json"), DEFAULT_GAME_FILE);
    EXPECT_EQ(KeptAside("/SaveData.json"), std::vector<std::string>{"not a record"});
}

TEST_F(SaveDataTest, VersionSmallerThanComparesPartByPart) {
    struct Case {
        const char* version;
        std::vector<int> real;
        bool smaller;
    };
    const Case cases[] = {
        {"1.2.0", {1, 1, 9}, true}, {"1.2.0", {1, 2, 0}, false}, {"1.2.0", {1, 2}, true},  {"1.2.0", {1, 2, 0, 1}, false},
        {"1.6.0", {0}, true},       {"1.6.0", {1, 7, 3}, false}, {"1.6.0", {1, 5, 2}, true}, {"1.2.0", {2}, false},
        {"1.2.0", {}, true},        {"10", {9, 99}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(Save::SaveData::VersionSmallerThan(c.version, c.real), c.smaller) << c.version;

    // A letter, an empty text, an empty part in the middle or at the end, and a number too large
    // for an int are all refused with the same exception.
    for (const char* bad : {"1.x.0", "", "1..2", "1.2.", "99999999999"}) {
        try {
            Save::SaveData::VersionSmallerThan(bad, {1});
            // Reached only when the call did not throw.
            ADD_FAILURE() << bad;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Invalid Game Version, cannot parse");
        }
    }
}

TEST_F(SaveDataTest, SlotsStayTheSameObjectsAcrossLoadsAndResets) {
    // The references are taken before any load. Loads, resets and the fixture's new records must
    // all assign into the same objects, or code that holds such a reference would go on with a
    // dead record.
    Save::GameSaveData& game = Save::GameData();
    Save::ItemSaveData& items = Save::ItemData();
    LoadAll();
    game.SetPlanet(4);
    items.AddResource(ResourceType::Wood, 3, true);

    Restart();
    EXPECT_EQ(&game, &Save::GameData());
    EXPECT_EQ(game.currentPlanet, 4);
    EXPECT_EQ(items.GetResource(ResourceType::Wood, false)->amount, 3);

    // A sub-record held across a reset stays usable; it is no longer part of the record.
    auto wood = items.GetResource(ResourceType::Wood, false);
    items.Reset();
    EXPECT_EQ(wood->amount, 3);
    EXPECT_EQ(items.GetResource(ResourceType::Wood, false)->amount, 0);
}

}  // namespace
