/*
 * Checks how the game save is loaded, migrated and written, mostly by comparing the exact JSON
 * text, so key order and list order are part of what is tested. A typical test writes a file,
 * calls Load on the shared Save::GameData(), then looks at the file and at the records in memory.
 * The version in the file decides whether Load resets it, migrates its old lists or just writes it
 * again. The later tests change level, planet and refinery tiers and count writes to tell changes
 * that are saved from those that stay in memory.
 */
#include "core/save/GameSaveData.h"

#include "SaveFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using qv::test::DEFAULT_GAME_FILE;
using LevelSaveData = Save::GameSaveData::LevelSaveData;

class GameSaveDataTest : public qv::test::SaveFixture {};

// The obsolete lists of a file older than 1.6.0, as they stand in the file (and are written again).
const std::string OLD_LISTS =
    R"("currentChunk":2,"currentChunkName":"Forest",)"
    R"("pickups":[{"completed":true,"levelElementIndex":5,"pickupObjects":[{"amount":2,"toolKey":"","resourceType":1},)"
    R"({"amount":1,"toolKey":"Axe2","resourceType":0}]},{"completed":false,"levelElementIndex":6,"pickupObjects":[]}],)"
    R"("refineries":[{"levelElementIndex":10,"previousRefinedTime":638000000000000001,"productQueue":[{"tier":1,"amount":3},)"
    R"({"tier":2,"amount":1}]},{"levelElementIndex":11,"previousRefinedTime":5,"productQueue":[]}],)"
    R"("refineryTiers":[{"refineryType":3,"tierCurrent":2},{"refineryType":5,"tierCurrent":1}],)"
    R"("constructions":[{"levelElementIndex":20,"stage":1,"unlocked":true,"completed":false,"resources":[{"type":1,"amount":4},)"
    R"({"type":2,"amount":7}]}]})";

// Ends with a comma so that it can be joined in front of further keys. The values are mixed, so a
// flag that is lost or swapped changes the text.
const std::string FLAGS = R"("showedRateUs":true,"panelToolsExpanded":false,"panelResourcesExpanded":true,)";

TEST_F(GameSaveDataTest, FileOlderThan160IsMigratedIntoTheCurrentLevelsRecordInReverseOrder) {
    // Migration turns the old numeric resourceType into a catalogue key, here 1 into "wood", so
    // the catalogue has to be filled and booted before Load.
    catalogues.Resource("wood", ResourceType::Wood);
    catalogues.Boot("Planet1");
    Write("/SaveData.json", R"({"saveVersion":"1.5.2",)" + FLAGS +
                                R"("currentLevel":3,"previousLevel":2,"currentPlanet":1,"previousPlanet":1,"levels":[],)"
                                R"("refineryTiersData":[{"r":9,"t":9}],)" + OLD_LISTS);

    Save::GameData().Load();

    // Lists are reversed at each depth. Pickups 5, 6 become 6, 5, and the objects of pickup 5
    // change from amounts 2, 1 to 1, 2. The same goes for refineries, their queues, constructions
    // and their resources. The record belongs to level 3 because that is the file's currentLevel.
    const std::string level3 =
        R"({"i":3,"ci":2,"cn":"Forest",)"
        R"("p":[{"i":6,"c":false,"o":[]},{"i":5,"c":true,"o":[{"a":1,"t":"Axe2","r":""},{"a":2,"t":"","r":"wood"}]}],)"
        R"("r":[{"i":11,"t":5,"q":[]},{"i":10,"t":638000000000000001,"q":[{"t":2,"a":1},{"t":1,"a":3}]}],)"
        R"("c":[{"i":20,"s":1,"u":true,"c":false,"r":[{"t":2,"a":7},{"t":1,"a":4}]}],"s":[],"m":[],"ms":[]})";
    // The tier list that stood in the file, r 9, is replaced by the tiers built from the old
    // refineryTiers, also reversed. The old lists themselves are written back unchanged.
    EXPECT_EQ(Read("/SaveData.json"), R"({"saveVersion":"1.7.3",)" + FLAGS +
                                          R"("currentLevel":3,"previousLevel":2,"currentPlanet":1,"previousPlanet":1,)"
                                          R"("levels":[)" + level3 + R"(],"refineryTiersData":[{"r":5,"t":1},{"r":3,"t":2}],)" +
                                          OLD_LISTS);
    EXPECT_EQ(Save::GameData().CurrentLevelData()->LevelIndex(), 3);
    // Index 1, because refinery 10 came first in the old list. The number is far above 2^53, where
    // doubles lie 128 apart, so reading it through a double would lose the final 1.
    EXPECT_EQ(Save::GameData().CurrentLevelData()->Refineries()[1]->PreviousRefinedTime(), 638000000000000001);
    EXPECT_EQ(Save::GameData().GetRefineryTierSaveData(RefineryType::Axe)->TierCurrent(), 2);
}

TEST_F(GameSaveDataTest, FileOlderThan160OnLevel0BuildsNothingFromTheOldFields) {
    // Same old version as the test above, but with currentLevel 0. The one tier record, r 9, has
    // to survive here, while on level 3 it was replaced.
    Write("/SaveData.json", R"({"saveVersion":"1.5.2","currentLevel":0,"refineryTiersData":[{"r":9,"t":4}],)" + OLD_LISTS);

    Save::GameData().Load();

    const auto& game = Save::GameData();
    ASSERT_EQ(game.levels.size(), 1u);
    EXPECT_EQ(game.levels[0]->LevelIndex(), 0);
    // The old currentChunk is 2, so 0 shows that the record was made fresh and not filled from the
    // old fields.
    EXPECT_EQ(game.levels[0]->CurrentChunk(), 0);
    EXPECT_TRUE(game.levels[0]->Refineries().empty());
    ASSERT_EQ(game.refineryTiersData.size(), 1u);
    EXPECT_EQ(game.refineryTiersData[0]->RefineryType(), RefineryType::Raft);
    // The old lists are still read into memory; they are just not turned into level records.
    EXPECT_EQ(game.pickups.size(), 2u);
    EXPECT_EQ(game.saveVersion, "1.7.3");
}

TEST_F(GameSaveDataTest, VersionDecidesBetweenResetMigrationAndRewrite) {
    enum Outcome { Reset, Migrated, Rewritten };
    struct Case {
        const char* version;  // nullptr: no version key
        Outcome outcome;
    };
    // The limits are 1.2.0 and 1.6.0, and each belongs to the range above it: 1.2.0 is migrated
    // and 1.6.0 is only rewritten. A file without the key is reset. Versions newer than the
    // current one, such as 1.7.4 and 2, are accepted and written back as 1.7.3.
    const Case cases[] = {{"1.1.0", Reset},     {"0.9", Reset},       {"", Reset},         {nullptr, Reset},
                          {"1.2.0", Migrated},  {"1.5.9", Migrated},  {"1.6.0", Rewritten}, {"1.7.4", Rewritten},
                          {"2", Rewritten}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version ? c.version : "absent");
        // Each case needs fresh slots, or records loaded by the case before could be counted in
        // this one.
        FreshSlots();
        const std::string version = c.version ? R"("saveVersion":")" + std::string(c.version) + R"(",)" : "";
        const std::string levels = R"("levels":[{"i":4,"ci":1,"cn":"Cove","p":[],"r":[],"c":[],"s":[],"m":[],"ms":[]}],"refineryTiersData":[],)";
        // OLD_LISTS closes the JSON object, so it has to come last, and only the opening brace and
        // the version are still to be added.
        const std::string body = FLAGS + R"("currentLevel":4,"previousLevel":0,"currentPlanet":2,"previousPlanet":0,)" + levels + OLD_LISTS;
        Write("/SaveData.json", "{" + version + body);

        Save::GameData().Load();

        if (c.outcome == Reset) {
            EXPECT_EQ(Read("/SaveData.json"), DEFAULT_GAME_FILE);
        }
        // Only the version may change; the rest must come back character for character, old lists
        // included.
        if (c.outcome == Rewritten) {
            EXPECT_EQ(Read("/SaveData.json"), R"({"saveVersion":"1.7.3",)" + body);
        }
        if (c.outcome == Migrated) {
            // The migrated record is appended; the record already listed for the level stays the current one.
            ASSERT_EQ(Save::GameData().levels.size(), 2u);
            EXPECT_EQ(Save::GameData().levels[1]->CurrentChunkName(), "Forest");
            EXPECT_EQ(Save::GameData().CurrentLevelData()->CurrentChunkName(), "Cove");
            // Both come from the old refineryTiers, since the file's own tier list is empty.
            EXPECT_EQ(Save::GameData().refineryTiersData.size(), 2u);
        }
    }
}

TEST_F(GameSaveDataTest, CurrentVersionIsNotRewritten) {
    // 17 is the length of "currentPlanet":0 with its quotes. Planet 6 differs from the default, so
    // finding it after Load proves that the file was really read.
    const std::string file = std::string(DEFAULT_GAME_FILE).replace(std::string(DEFAULT_GAME_FILE).find("\"currentPlanet\":0"), 17,
                                                                   "\"currentPlanet\":6");
    Write("/SaveData.json", file);
    const auto writes = SaveFile::WriteCount();

    Save::GameData().Load();

    EXPECT_EQ(SaveFile::WriteCount(), writes);
    EXPECT_EQ(Save::GameData().currentPlanet, 6);
}

TEST_F(GameSaveDataTest, SetLevelAndSetPlanetMoveTheCurrentToThePreviousAndWriteBothFiles) {
    LoadAll();
    const auto writes = SaveFile::WriteCount();
    // Level 0 is already current, so nothing is written. SetPlanet has no such shortcut: naming
    // planet 0 again still writes both files, hence the 2.
    Save::GameData().SetLevel(0);
    EXPECT_EQ(SaveFile::WriteCount(), writes);

    Save::GameData().SetPlanet(0);
    EXPECT_EQ(SaveFile::WriteCount(), writes + 2);

    Save::GameData().SetPlanet(2);
    Save::GameData().SetLevel(5);
    const auto& game = Save::GameData();
    EXPECT_EQ(game.previousPlanet, 0);
    EXPECT_EQ(game.currentPlanet, 2);
    EXPECT_EQ(game.previousLevel, 0);
    EXPECT_EQ(game.currentLevel, 5);
    EXPECT_EQ(Save::GameData().CurrentLevelData()->LevelIndex(), 5);
    // Level 0 keeps its record next to the new one for level 5.
    ASSERT_EQ(game.levels.size(), 2u);

    // After the restart the same values have to come from the files, not from memory.
    Restart();
    EXPECT_EQ(Save::GameData().currentLevel, 5);
    EXPECT_EQ(Save::GameData().CurrentLevelData()->LevelIndex(), 5);
    EXPECT_EQ(Save::GameData().levels.size(), 2u);
}

// A new record takes over the counter only if the previous level is not 0 and the previous and
// current planet are equal. SetLevel does not touch the planets, so the result depends on the last
// SetPlanet call.
TEST_F(GameSaveDataTest, ANewLevelOnTheSamePlanetInheritsTheChunkCounterOfThePreviousLevel) {
    Save::GameData().Load();
    auto& game = Save::GameData();
    game.CurrentLevelData()->SetChunk("Start");
    game.SetLevel(4);  // from level 0: never inherits
    EXPECT_EQ(game.CurrentLevelData()->CurrentChunk(), 0);
    game.CurrentLevelData()->SetChunk("A");
    game.CurrentLevelData()->SetChunk("B");

    game.SetLevel(5);  // same planet
    // Two SetChunk calls on level 4 brought its counter to 2. The number is inherited, but the
    // chunk name is not.
    EXPECT_EQ(game.CurrentLevelData()->CurrentChunk(), 2);
    EXPECT_EQ(game.CurrentLevelData()->CurrentChunkName(), "");

    game.SetPlanet(1);
    game.SetLevel(6);  // the planet changed
    EXPECT_EQ(game.CurrentLevelData()->CurrentChunk(), 0);
    game.CurrentLevelData()->SetChunk("C");
    game.SetLevel(7);  // no planet named, but the last change moved to another planet
    EXPECT_EQ(game.CurrentLevelData()->CurrentChunk(), 0);

    game.SetLevel(6);  // an existing record keeps its own counter
    EXPECT_EQ(game.CurrentLevelData()->CurrentChunk(), 1);
    // Naming the same planet again moves 1 into previousPlanet too, which allows inheriting again.
    game.SetPlanet(1);
    game.SetLevel(8);  // previous and current planet are both 1 now
    // The 1 comes from level 6, which was current just before, and not from level 7, whose counter
    // is 0.
    EXPECT_EQ(game.CurrentLevelData()->CurrentChunk(), 1);
}

TEST_F(GameSaveDataTest, RefineryTiersAreMadeOnFirstReadAndWritten) {
    Save::GameData().Load();
    auto& game = Save::GameData();

    // Reading a tier that has no record is not a pure read: it adds a record of tier 0 and writes
    // the file.
    EXPECT_EQ(game.GetRefineryTierSaveData(RefineryType::Pickaxe)->TierCurrent(), 0);
    EXPECT_NE(Read("/SaveData.json").find(R"("refineryTiersData":[{"r":4,"t":0}])"), std::string::npos);

    game.IncreaseRefineryTier(RefineryType::Pickaxe);
    game.IncreaseRefineryTier(RefineryType::Sword);
    game.SetRefineryTier(RefineryType::Wood, 7);
    // Sword had no record, so its increase starts from 0 and gives 1. Records stand in the order
    // in which they were made, not in the order of their type numbers.
    EXPECT_NE(Read("/SaveData.json").find(R"("refineryTiersData":[{"r":4,"t":1},{"r":5,"t":1},{"r":1,"t":7}])"), std::string::npos);

    const auto writes = SaveFile::WriteCount();
    // Clears memory only. The file keeps the old tiers until something else writes it.
    game.ClearRefineryTiers();
    EXPECT_TRUE(game.refineryTiersData.empty());
    EXPECT_EQ(SaveFile::WriteCount(), writes);
}

TEST_F(GameSaveDataTest, RateUsIsAvailableUntilShown) {
    EXPECT_TRUE(Save::GameData().RateUsAvailable());
    Save::GameData().showedRateUs = true;
    EXPECT_FALSE(Save::GameData().RateUsAvailable());
}

}  // namespace
