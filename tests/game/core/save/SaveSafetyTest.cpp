/*
 * Puts damaged, outdated, misplaced and unwritable save files before the loads and saves, and
 * checks that no text is lost and no newer record is overwritten by an older file. The usual path
 * is to write a file by hand, empty the slots, load, and then compare the file, the copies kept
 * aside and the record in memory. Two rules run through the tests: a file that held more than the
 * load took is copied before it is replaced, and a failed write leaves both the old file and the
 * record in memory usable. The number of folder entries shows that nothing else was left behind.
 */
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

// One way a file can be damaged. An empty reason means that only the general message is checked,
// for texts where the JSON parser words the error.
struct Damage {
    const char* name;
    const char* text;
    const char* reason;  // part of the logged description
};

// The cases go from nothing to read, over text that is not JSON, to JSON that is not an object.
// The last two parse without error, so only the version check can refuse them.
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
            // Empties the folder so that copies kept in an earlier case are not counted in this
            // one.
            for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) std::filesystem::remove(entry.path());
            FreshSlots();
            LoadAll();
            // Planet 3 and 9 rock differ from the defaults of 0, which lets the checks at the end
            // tell a record that was read from one that was reset.
            Save::GameData().SetPlanet(3);
            Save::ItemData().AddResource(ResourceType::Rock, 9, true);
            const bool gameDamaged = std::string(file) == "/SaveData.json";
            Write(file, damage.text);
            LogCapture log;

            Restart();

            const std::string logged = "The save file in " + PathOf(file) + " was invalid! Exception: ";
            EXPECT_TRUE(log.Contains(logged, LogType::Error));
            // An empty reason skips this check.
            if (*damage.reason) {
                EXPECT_TRUE(log.Contains(damage.reason, LogType::Error));
            }
            // The copy must equal the damaged text byte for byte, and there must be exactly one.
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
        // Makes the load act as in a new process, so each text is read and judged instead of being
        // passed over for the record in memory.
        FreshSlots();
        Save::ItemData().Load();
    }
    auto kept = KeptAside("/ItemSaveData.json");
    // A directory is listed in no fixed order, so the texts are sorted before they are compared.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first damage", "second damage", "third damage"}));
    EXPECT_EQ(Read("/ItemSaveData.json"), DEFAULT_ITEM_FILE);
}

TEST_F(SaveSafetyTest, ValuesOfTheWrongTypeKeepTheirDefaultsAndACopyOfTheFileIsKept) {
    const std::string game =
        R"({"saveVersion":"1.7.3","showedRateUs":"yes","currentLevel":2.5,"currentPlanet":4,)"
        R"("levels":[{"i":2,"ci":"x","cn":"Bay"},{"i":0,"ci":3}],"refineryTiersData":{"r":1}})";
    // 99999999999 does not fit in an int, so that amount counts as a wrong type and stays 0, while
    // the 4 of the next entry is taken.
    const std::string items = R"({"saveVersion":"1.7.3","resources":[{"type":1,"amount":99999999999},{"type":2,"amount":4}]})";
    Write("/SaveData.json", game);
    Write("/ItemSaveData.json", items);
    LogCapture log;

    LoadAll();

    const auto& data = Save::GameData();
    EXPECT_FALSE(data.showedRateUs);
    // 2.5 is not a whole number, so the level stays 0 and is not cut to 2. Each value is judged
    // alone: planet 4 from the same file is taken.
    EXPECT_EQ(data.currentLevel, 0);
    EXPECT_EQ(data.currentPlanet, 4);
    ASSERT_EQ(data.levels.size(), 2u);
    EXPECT_EQ(data.levels[0]->CurrentChunk(), 0);
    EXPECT_EQ(data.levels[0]->CurrentChunkName(), "Bay");
    // The current level is 0, whose record is second in the list: levels are found by their "i",
    // not by their position.
    EXPECT_EQ(Save::GameData().CurrentLevelData()->CurrentChunk(), 3);
    EXPECT_EQ(Save::ItemData().GetResource(ResourceType::Wood, false)->amount, 0);
    EXPECT_EQ(Save::ItemData().GetResource(ResourceType::Rock, false)->amount, 4);
    EXPECT_TRUE(log.Contains("holds values of the wrong type", LogType::Warning));
    // Kept before the first rewrite.
    Save::GameData().SetPlanet(5);
    EXPECT_EQ(KeptAside("/SaveData.json"), std::vector<std::string>{game});
    EXPECT_EQ(KeptAside("/ItemSaveData.json"), std::vector<std::string>{items});
}

TEST_F(SaveSafetyTest, InterruptedWriteKeepsTheOldFileAndTheNextLoadWritesTheNewerRecord) {
    LoadAll();
    Save::ItemData().AddResource(ResourceType::Wood, 5, true);
    const std::string before = Read("/ItemSaveData.json");
    const auto entries = folder.EntryCount();

    // Breaks off the next write partway. The old file can survive that only if new text goes to a
    // temporary file first and replaces the old one when it is complete.
    engine::File::FailNextWriteAfter(20);
    LogCapture log;
    Save::ItemData().AddResource(ResourceType::Wood, 2, true);

    EXPECT_TRUE(log.Contains("Couldn't save file to " + PathOf("/ItemSaveData.json") + "! Exception: ", LogType::Error));
    EXPECT_EQ(Read("/ItemSaveData.json"), before);
    EXPECT_EQ(folder.EntryCount(), entries);  // no temporary file left
    // The record keeps 5 + 2 = 7 although the file still says 5, so memory is now newer than the
    // disk.
    EXPECT_EQ(Save::ItemData().GetResource(ResourceType::Wood, false)->amount, 7);

    // The scene reload's boot: the stale file is not read back over the newer record.
    LoadAll();
    EXPECT_EQ(Save::ItemData().GetResource(ResourceType::Wood, false)->amount, 7);
    Restart();
    // After a restart the 7 can only come from the file, which proves that the load before it
    // wrote the newer record.
    EXPECT_EQ(Save::ItemData().GetResource(ResourceType::Wood, false)->amount, 7);
}

TEST_F(SaveSafetyTest, WritesIntoAReadOnlyFolderFailWithoutHarmAndPlayGoesOn) {
    LoadAll();
    Save::ItemData().AddResource(ResourceType::Wood, 5, true);
    const std::string game = Read("/SaveData.json");
    const std::string items = Read("/ItemSaveData.json");
    // Without write permission on the folder no file can be created or renamed in it, so every
    // save that follows must fail.
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0555), 0);

    // Root ignores folder permissions, so the play runs in a child process as an ordinary user.
    const pid_t child = ::fork();
    // The child works on its own copy of the memory, so what it adds does not reach the parent's
    // records.
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Groups are dropped before the user, because after setuid the process would no longer
        // have the right to change them. Code 4 tells the parent that this failed, and the test is
        // skipped.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(4);
        LogCapture log;
        Save::ItemData().AddResource(ResourceType::Wood, 2, true);
        Save::GameData().SetPlanet(1);
        Save::SettingsData().Save();
        // Test assertions made in the child would not reach the parent, so each check has its own
        // exit code: 10 to 12 for a missing log message, 13 and 14 for a lost record. _exit also
        // keeps the child from running the destructors and the test teardown that belong to the
        // parent.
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
    // Still only the game and item files: the failed settings save left neither a file nor a
    // temporary one.
    EXPECT_EQ(folder.EntryCount(), 2u);
}

TEST_F(SaveSafetyTest, NothingInAFileChangesWhichFileIsWritten) {
    const std::string elsewhere = folder.Path().string() + "/Elsewhere.json";
    // The file names another path for itself. If the load took it, the next save would go wherever
    // the file's text says.
    Write("/SaveData.json", R"({"saveVersion":"1.7.3","savePath":")" + elsewhere + R"(","currentPlanet":1})");

    LoadAll();
    Save::GameData().SetPlanet(2);

    EXPECT_EQ(Save::GameData().savePath, PathOf("/SaveData.json"));
    EXPECT_FALSE(engine::File::Exists(elsewhere));
    EXPECT_NE(Read("/SaveData.json").find(R"("currentPlanet":2)"), std::string::npos);
    // The unknown key is not carried over when the file is rewritten.
    EXPECT_EQ(Read("/SaveData.json").find("savePath"), std::string::npos);
}

TEST_F(SaveSafetyTest, NothingIsWrittenBeforeLoadAndLoadReplacesWhatChangedBefore) {
    LoadAll();
    Save::GameData().SetPlanet(2);
    Save::GameData().SetLevel(3);
    Save::GameData().SetRefineryTier(RefineryType::Axe, 4);
    Save::ItemData().AddResource(ResourceType::Wood, 6, true);
    Save::SettingsData().musicVolume = 0.5f;
    Save::SettingsData().Save();
    const std::string game = Read("/SaveData.json");
    const std::string items = Read("/ItemSaveData.json");
    const std::string settings = Read("/Settings.json");

    // A new process whose first calls come before the boot's loads.
    FreshSlots();
    // From here to the settings save each call changes a slot that was never loaded. The changes
    // stay in memory, since writing them would replace the player's files with near-empty records.
    Save::GameData().CurrentLevelData()->SetChunk("Early");
    Save::GameData().GetRefineryTierSaveData(RefineryType::Sword);
    Save::GameData().IncreaseRefineryTier(RefineryType::Axe);
    Save::ItemData().AddResource(ResourceType::Rock, 1, true);
    Save::SettingsData().Save();
    EXPECT_EQ(Read("/SaveData.json"), game);
    EXPECT_EQ(Read("/ItemSaveData.json"), items);
    EXPECT_EQ(Read("/Settings.json"), settings);

    LoadAll();
    EXPECT_EQ(Save::GameData().currentLevel, 3);
    EXPECT_EQ(Save::GameData().currentPlanet, 2);
    // The tier is the 4 from the file: the load replaces the early increase and does not add to
    // it. The early chunk and the early rock are gone in the same way.
    EXPECT_EQ(Save::GameData().GetRefineryTierSaveData(RefineryType::Axe)->TierCurrent(), 4);
    EXPECT_EQ(Save::GameData().CurrentLevelData()->CurrentChunk(), 0);
    EXPECT_EQ(Save::ItemData().GetResource(ResourceType::Wood, false)->amount, 6);
    EXPECT_EQ(Save::ItemData().GetResource(ResourceType::Rock, false)->amount, 0);
    EXPECT_EQ(Save::SettingsData().musicVolume, 0.5f);

    // Without files, the first load also starts from the defaults.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) std::filesystem::remove(entry.path());
    FreshSlots();
    Save::ItemData().AddResource(ResourceType::Rock, 1, true);
    // The early change does not create a file either.
    EXPECT_FALSE(Exists("/ItemSaveData.json"));
    LoadAll();
    EXPECT_EQ(Read("/ItemSaveData.json"), DEFAULT_ITEM_FILE);
}

TEST_F(SaveSafetyTest, AFileThatCannotBeKeptAsideIsNeverOverwritten) {
    // Each text makes the load take less than the file holds; the load writes the game file (it
    // makes the current level's record), which first copies the file aside. That copy fails once.
    struct Case {
        const char* name;
        // A std::string, since one case holds a NUL byte, at which a plain C string would end.
        std::string text;
        std::string_view reason;
        int planetInMemory;  // what the load took
    };
    // The planet is 0 where the text is refused as a whole or reset by a migration, and 2 where
    // the load takes what it can read. The last case has a readable but old version, so its copy
    // carries the migration's reason and not the one for damage.
    const Case cases[] = {
        {"damaged", R"({"saveVersion":"1.7.3","currentPlanet":2,"lev)", SaveFile::DAMAGED, 0},
        {"wrong type", R"({"saveVersion":"1.7.3","currentPlanet":2,"levels":[],"showedRateUs":"yes"})", SaveFile::DAMAGED, 2},
        {"damaged key name", R"({"saveVersion":"1.7.3","currentPlanet":2,"levels":[],"currentLevfl":4})", SaveFile::DAMAGED, 2},
        {"invalid UTF-8", "{\"saveVersion\":\"1.7.3\",\"currentChunkName\":\"Bay\xff\",\"levels\":[]}", SaveFile::DAMAGED, 0},
        {"text after a NUL byte", std::string(R"({"saveVersion":"1.7.3","currentPlanet":2,"levels":[]})") + '\0' + R"({"currentLevel":4})",
         SaveFile::DAMAGED, 2},
        {"damaged version", R"({"saveVersion":"1.1.3","currentPlanet":2,"currentLevel":4,"levels":[]})", SaveFile::BEFORE_MIGRATION, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) std::filesystem::remove(entry.path());
        Write("/SaveData.json", c.text);
        FreshSlots();
        LogCapture log;

        // The first write of this load is the copy kept aside. When it fails, the game file must
        // not be written at all, or the only full text would be lost.
        engine::File::FailNextWriteAfter(0);
        Save::GameData().Load();

        EXPECT_EQ(Read("/SaveData.json"), c.text);
        // One entry: the failed copy left nothing behind, and the item file is not loaded in this
        // step.
        EXPECT_EQ(folder.EntryCount(), 1u);
        EXPECT_TRUE(log.Contains("Couldn't save file to " + PathOf("/SaveData.json") + "! Exception: the file could not be kept aside",
                                 LogType::Error));
        EXPECT_EQ(Save::GameData().currentPlanet, c.planetInMemory);

        // Play goes on in memory; the next write keeps the file first, then replaces it.
        Save::GameData().SetPlanet(7);
        // The injected failure applied to one write only, so this save makes the copy, with the
        // original text, before it replaces the file.
        EXPECT_EQ(KeptAside("/SaveData.json", c.reason), std::vector<std::string>{c.text});
        EXPECT_NE(Read("/SaveData.json").find(R"("currentPlanet":7)"), std::string::npos);
        EXPECT_EQ(folder.EntryCount(), 2u);

        // The file now holds all of the record: a restart keeps nothing more.
        Restart();
        EXPECT_EQ(Save::GameData().currentPlanet, 7);
        EXPECT_EQ(folder.EntryCount(), 3u);  // and the item file
    }
}

TEST_F(SaveSafetyTest, MigrationsThatResetOrRebuildKeepTheFileAndWriteOnce) {
    struct Case {
        const char* file;
        std::string text;
        // Whether a copy is expected: yes where the migration resets or rebuilds something the
        // file held, no where it carries the content over. The game file without a version is
        // reset and kept, the item file without one is not.
        bool kept;
    };
    const Case cases[] = {
        {"/SaveData.json", R"({"saveVersion":"1.1.0","currentLevel":2,"currentPlanet":1})", true},
        {"/SaveData.json", R"({"currentLevel":2,"currentPlanet":1})", true},
        {"/SaveData.json", R"({"saveVersion":"1.5.2","currentLevel":2,"refineryTiersData":[{"r":3,"t":2}]})", true},
        {"/SaveData.json", R"({"saveVersion":"1.5.2","currentLevel":0,"levels":[{"i":0}]})", false},
        {"/SaveData.json", R"({"saveVersion":"1.6.0","currentLevel":2,"levels":[{"i":2}]})", false},
        {"/ItemSaveData.json", R"({"saveVersion":"1.1.0","resources":[{"type":1,"amount":40}]})", true},
        {"/ItemSaveData.json", R"({"saveVersion":"1.6.0","resources":[{"type":1,"amount":40}]})", false},
        {"/ItemSaveData.json", R"({"resources":[{"type":1,"amount":40}]})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) std::filesystem::remove(entry.path());
        FreshSlots();
        Save::SettingsData().Load();
        if (std::string(c.file) == "/ItemSaveData.json") {
            // An item migration also writes tiers into the game record, and that record writes
            // only once it has been loaded. A current default file gives it nothing to migrate
            // itself.
            Write("/SaveData.json", DEFAULT_GAME_FILE);
            Save::GameData().Load();
        }
        Write(c.file, c.text);
        // Counted from here, so the preparing loads are not included.
        const auto writes = SaveFile::WriteCount();

        if (std::string(c.file) == "/SaveData.json")
            Save::GameData().Load();
        else
            Save::ItemData().Load();

        EXPECT_EQ(KeptAside(c.file, SaveFile::BEFORE_MIGRATION), c.kept ? std::vector<std::string>{c.text} : std::vector<std::string>{});
        // Without a reason KeptAside looks for damaged copies: an old file must not be reported as
        // a damaged one.
        EXPECT_TRUE(KeptAside(c.file).empty());
        // The migrated file, and for an item migration the game file with its tiers, once each.
        const bool itemMigration = std::string(c.file) == "/ItemSaveData.json" && c.text.find("saveVersion") != std::string::npos;
        // An item file without a version is not migrated, so it leaves the tiers alone and costs
        // one write, as a game file does.
        EXPECT_EQ(SaveFile::WriteCount() - writes, itemMigration ? 2u : 1u);
    }
}

TEST_F(SaveSafetyTest, TheItemMigrationWritesTheTiersThenTheItemFileOnce) {
    // The catalogue supplies the tools that the migration equips. Both are of tier 3, the tier
    // that their refineries are expected to have in the end.
    catalogues.Tool("Axe3", ToolType::Axe, 3).refineryType = RefineryType::Axe;
    catalogues.Tool("Pickaxe3", ToolType::Pickaxe, 3).refineryType = RefineryType::Pickaxe;
    catalogues.Boot("Planet1");
    LoadAll();
    Write("/ItemSaveData.json", R"({"saveVersion":"1.1.0","equippedTools":[{"key":"Sword2","type":4}]})");
    const std::string old = Read("/ItemSaveData.json");

    // The game file's tiers are written first; while they are not on disk the item file waits.
    engine::File::FailNextWriteAfter(0);
    Save::ItemData().Load();
    // The item file must keep its old version here. If it were written without the tiers, the next
    // start would see a migrated file and never set them.
    EXPECT_EQ(Read("/ItemSaveData.json"), old);

    // The next start migrates again and writes each file once.
    FreshSlots();
    // Drops nothing further: the slots are already empty, so this start knows only what is on
    // disk, and the migration runs a second time from the old item file.
    Save::SettingsData().Load();
    Save::GameData().Load();
    const auto writes = SaveFile::WriteCount();
    Save::ItemData().Load();
    EXPECT_EQ(SaveFile::WriteCount() - writes, 2u);
    Restart();
    // Read after a restart, so the tools and the tiers come from the two files and not from the
    // migration's memory.
    EXPECT_TRUE(Save::ItemData().IsToolEquipped("Axe3"));
    EXPECT_TRUE(Save::ItemData().IsToolEquipped("Pickaxe3"));
    EXPECT_EQ(Save::GameData().GetRefineryTierSaveData(RefineryType::Axe)->TierCurrent(), 3);
    EXPECT_EQ(Save::GameData().GetRefineryTierSaveData(RefineryType::Pickaxe)->TierCurrent(), 3);
}

TEST_F(SaveSafetyTest, ASaveFileThatIsALinkIsWrittenThroughAndLeftoversOfCrashedRunsGo) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child ends at once and is waited for, which gives the number of a process that no longer
    // runs. The leftover file below carries it in its name, like one from a crashed run.
    if (child == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const auto data = folder.Path() / "data";
    const auto profiles = folder.Path() / "profiles";
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(profiles);
    // The link's target does not exist yet, so the first write through the link has to create it.
    std::filesystem::create_symlink(profiles / "SaveData.json", data / "SaveData.json");
    const auto leftover = data / (".SaveData.json.tmp" + std::to_string(child) + "-2");
    ASSERT_TRUE(engine::File::WriteAllText(leftover, R"({"saveVer)"));

    engine::DataFolder::SetPath(data.string());
    FreshSlots();
    LoadAll();
    Save::GameData().SetPlanet(3);

    EXPECT_FALSE(std::filesystem::exists(leftover));
    // Renaming a new file onto the link would replace the link itself, and the file in the other
    // folder would no longer be updated.
    EXPECT_TRUE(std::filesystem::is_symlink(data / "SaveData.json"));
    EXPECT_NE(engine::File::ReadAllText(profiles / "SaveData.json").text.find(R"("currentPlanet":3)"), std::string::npos);
    Restart();
    EXPECT_EQ(Save::GameData().currentPlanet, 3);
}

}  // namespace
