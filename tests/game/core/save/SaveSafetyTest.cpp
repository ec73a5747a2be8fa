#include "core/save/Save.h"

#include "SaveFixture.h"
#include "engine/core/Debug.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

using engine::LogCapture;
using engine::LogType;
using qv::test::DEFAULT_GAME_FILE;
using qv::test::DEFAULT_ITEM_FILE;

class SaveSafetyTest : public qv::test::SaveFixture {};

struct Damage {
    const char* name;
    const char* text;
    const char* reason;  // part of the logged description
};

const Damage DAMAGES[] = {
    {"empty", "", "Unable to read"},
    {"blank", " \n\t", "Unable to read"},
    {"null", "null", "Unable to read"},
    {"truncated", R"({"saveVersion":"1.7.3","curr)", ""},
    {"garbage", "\x7f" "ELF\x01\x02 binary junk", ""},
    {"array", "[1,2,3]", "not an object"},
    {"bad version", R"({"saveVersion":"1.x.3","currentPlanet":2})", "Invalid Save Version, cannot parse"},
    {"version with a blank part", R"({"saveVersion":"1..3","unlockedTools":[]})", "Invalid Save Version, cannot parse"},
};

TEST_F(SaveSafetyTest, DamagedGameOrItemFileIsKeptAsideAndOnlyThatRecordIsReset) {
    for (const char* file : {"/SaveData.json", "/ItemSaveData.json"}) {
        for (const Damage& damage : DAMAGES) {
            SCOPED_TRACE(std::string(file) + ": " + damage.name);
            for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) std::filesystem::remove(entry.path());
            FreshSlots();
            LoadAll();
            Save::GameData().SetPlanet(3);
            Save::ItemData().AddResource(ResourceType::Rock, 9, true);
            const bool gameDamaged = std::string(file) == "/SaveData.json";
            Write(file, damage.text);
            LogCapture log;

            Restart();

            const std::string logged = "The save file in " + PathOf(file) + " was invalid! Exception: ";
            EXPECT_TRUE(log.Contains(logged, LogType::Error));
            if (*damage.reason) {
                EXPECT_TRUE(log.Contains(damage.reason, LogType::Error));
            }
            EXPECT_EQ(KeptAside(file), std::vector<std::string>{damage.text});
            EXPECT_EQ(Read(file), gameDamaged ? DEFAULT_GAME_FILE : DEFAULT_ITEM_FILE);
            // The other record is read as it was.
            EXPECT_EQ(Save::GameData().currentPlanet, gameDamaged ? 0 : 3);
            EXPECT_EQ(Save::ItemData().GetResource(ResourceType::Rock, false)->amount, gameDamaged ? 9 : 0);
        }
    }
}

TEST_F(SaveSafetyTest, EveryDamagedFileIsKeptEvenWhenTheyComeInTheSameSecond) {
    for (const char* text : {"first damage", "second damage", "third damage"}) {
        Write("/ItemSaveData.json", text);
        FreshSlots();
        Save::ItemData().Load();
    }
    auto kept = KeptAside("/ItemSaveData.json");
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first damage", "second damage", "third damage"}));
    EXPECT_EQ(Read("/ItemSaveData.json"), DEFAULT_ITEM_FILE);
}

TEST_F(SaveSafetyTest, ValuesOfTheWrongTypeKeepTheirDefaultsAndACopyOfTheFileIsKept) {
    const std::string game =
        R"({"saveVersion":"1.7.3","showedRateUs":"yes","currentLevel":2.5,"currentPlanet":4,)"
        R"("levels":[{"i":2,"ci":"x","cn":"Bay"},{"i":0,"ci":3}],"refineryTiersData":{"r":1}})";
    const std::string items = R"({"saveVersion":"1.7.3","resources":[{"type":1,"amount":99999999999},{"type":2,"amount":4}]})";
    Write("/SaveData.json", game);
    Write("/ItemSaveData.json", items);
    LogCapture log;

    LoadAll();

    const auto& data = Save::GameData();
    EXPECT_FALSE(data.showedRateUs);
    EXPECT_EQ(data.currentLevel, 0);
    EXPECT_EQ(data.currentPlanet, 4);
    ASSERT_EQ(data.levels.size(), 2u);
    EXPECT_EQ(data.levels[0]->CurrentChunk(), 0);
    EXPECT_EQ(data.levels[0]->CurrentChunkName(), "Bay");
    EXPECT_EQ(Save::GameData().CurrentLevelData()->CurrentChunk(), 3);
    EXPECT_EQ(Save::ItemData().GetResource(ResourceType::Wood, false)->amount, 0);
    EXPECT_EQ(Save::ItemData().GetResource(ResourceType::Rock, false)->amount, 4);
    EXPECT_TRUE(log.Contains("holds values of the wrong type", LogType::Warning));
    EXPECT_EQ(KeptAside("/SaveData.json"), std::vector<std::string>{game});
    EXPECT_EQ(KeptAside("/ItemSaveData.json"), std::vector<std::string>{items});
}

TEST_F(SaveSafetyTest, InterruptedWriteKeepsTheOldFileAndTheNextLoadWritesTheNewerRecord) {
    LoadAll();
    Save::ItemData().AddResource(ResourceType::Wood, 5, true);
    const std::string before = Read("/ItemSaveData.json");
    const auto entries = folder.EntryCount();

    engine::File::FailNextWriteAfter(20);
    LogCapture log;
    Save::ItemData().AddResource(ResourceType::Wood, 2, true);

    EXPECT_TRUE(log.Contains("Couldn't save file to " + PathOf("/ItemSaveData.json") + "! Exception: ", LogType::Error));
    EXPECT_EQ(Read("/ItemSaveData.json"), before);
    EXPECT_EQ(folder.EntryCount(), entries);  // no temporary file left
    EXPECT_EQ(Save::ItemData().GetResource(ResourceType::Wood, false)->amount, 7);

    // The scene reload's boot: the stale file is not read back over the newer record.
    LoadAll();
    EXPECT_EQ(Save::ItemData().GetResource(ResourceType::Wood, false)->amount, 7);
    Restart();
    EXPECT_EQ(Save::ItemData().GetResource(ResourceType::Wood, false)->amount, 7);
}

TEST_F(SaveSafetyTest, WritesIntoAReadOnlyFolderFailWithoutHarmAndPlayGoesOn) {
    LoadAll();
    Save::ItemData().AddResource(ResourceType::Wood, 5, true);
    const std::string game = Read("/SaveData.json");
    const std::string items = Read("/ItemSaveData.json");
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0555), 0);

    // Root ignores folder permissions, so the play runs in a child process as an ordinary user.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(4);
        LogCapture log;
        Save::ItemData().AddResource(ResourceType::Wood, 2, true);
        Save::GameData().SetPlanet(1);
        Save::SettingsData().Save();
        if (!log.Contains("Couldn't save file to " + PathOf("/ItemSaveData.json") + "! Exception: ", LogType::Error)) ::_exit(10);
        if (!log.Contains("Couldn't save file to " + PathOf("/SaveData.json") + "! Exception: ", LogType::Error)) ::_exit(11);
        if (!log.Contains("Couldn't save file to " + PathOf("/Settings.json") + "! Exception: ", LogType::Error)) ::_exit(12);
        LoadAll();  // stale files: the records are kept and written again (failing again)
        if (Save::ItemData().GetResource(ResourceType::Wood, false)->amount != 7) ::_exit(13);
        if (Save::GameData().currentPlanet != 1) ::_exit(14);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 4) GTEST_SKIP() << "could not drop root rights";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Read("/SaveData.json"), game);
    EXPECT_EQ(Read("/ItemSaveData.json"), items);
    EXPECT_EQ(folder.EntryCount(), 2u);
}

TEST_F(SaveSafetyTest, NothingInAFileChangesWhichFileIsWritten) {
    const std::string elsewhere = folder.Path().string() + "/Elsewhere.json";
    Write("/SaveData.json", R"({"saveVersion":"1.7.3","savePath":")" + elsewhere + R"(","currentPlanet":1})");

    LoadAll();
    Save::GameData().SetPlanet(2);

    EXPECT_EQ(Save::GameData().savePath, PathOf("/SaveData.json"));
    EXPECT_FALSE(engine::File::Exists(elsewhere));
    EXPECT_NE(Read("/SaveData.json").find(R"("currentPlanet":2)"), std::string::npos);
    EXPECT_EQ(Read("/SaveData.json").find("savePath"), std::string::npos);
}

}  // namespace
