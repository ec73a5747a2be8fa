/*
 * Exercises the record of one level inside the game file: its JSON text, the lists of sub-records
 * it makes on demand, and the calls that reach the disk. Each test starts with the game record
 * loaded into an empty folder, changes the current level through Level(), and then looks at the
 * objects in memory, the file text or the change in SaveFile::WriteCount(). Asking for an index
 * that has no sub-record creates one and saves it at once, so expected write counts depend on
 * which indexes were used before. Restart() drops the memory, so whatever is found after it came
 * from the file.
 */
#include "core/save/LevelSaveData.h"

#include "SaveFixture.h"
#include "features/economy/RequiredResource.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using LevelSaveData = Save::GameSaveData::LevelSaveData;

// The shape of a pile's entry as pickups hand it over.
struct PickupEntry {
    int pickupAmount = 0;
    const ToolData* toolData = nullptr;
    const ResourceData* resourceData = nullptr;
};

class LevelSaveDataTest : public qv::test::SaveFixture {
protected:
    // The base SetUp must run first: it sets the data folder, the hooks and the clock that the
    // load relies on. The load is needed because a record that was never loaded does not write to
    // disk.
    void SetUp() override {
        SaveFixture::SetUp();
        Save::GameData().Load();
    }
    // Looks the record up on each call, so it follows SetLevel and Restart. A reference kept by a
    // test would stay with the earlier level.
    static LevelSaveData& Level() { return *Save::GameData().CurrentLevelData(); }
    // The text of the current level's record in the game file.
    std::string LevelText() const {
        const std::string file = Read("/SaveData.json");
        // The 10 is the length of the searched text "levels":[ including its quotes, so start is
        // the first character after the bracket.
        const auto start = file.find(R"("levels":[)") + 10;
        // The tier list is the key that follows the levels in the file. With one level the cut
        // text is exactly its record; with two it would hold both, joined by a comma.
        return file.substr(start, file.find(R"(],"refineryTiersData")") - start);
    }
};

TEST_F(LevelSaveDataTest, EveryKindOfSubRecordIsWrittenWithItsShortKeys) {
    ToolData& axe = catalogues.Tool("Axe2", ToolType::Axe, 2);
    ResourceData& wood = catalogues.Resource("wood", ResourceType::Wood);
    // The wood is given first and the axe second, but the expected text lists the axe first, since
    // piles are stored in reverse. A null tool or resource pointer becomes an empty key.
    Level().SetPickupData(4, std::vector<PickupEntry>{{2, nullptr, &wood}, {1, &axe, nullptr}}, true);
    Level().EnqueueRefineryProducts(9, 1, 3);
    // Taking the only order leaves the queue empty but stamps the time, which is why the expected
    // record has a non-zero "t" next to an order that was queued afterwards.
    Level().DequeueRefineryProducts(9);
    Level().EnqueueRefineryProducts(9, 2, 5);
    // Of the two numbers it is the last that is stored: 10 and 6 for rock give "a":6. A vector
    // keeps its own order, so rock, type 2, stays ahead of wood, type 1.
    std::vector<std::pair<ResourceType, RequiredResource>> required{{ResourceType::Rock, RequiredResource({}, 10, 6)},
                                                                    {ResourceType::Wood, RequiredResource({}, 5, 5)}};
    Level().SetConstructionData(12, 2, required, false);
    Level().UnlockConstruction(12, true);
    Level().IncreaseSpawnerDeaths(15);
    Level().UnlockSpawner(15);
    Level().UpdateMountable(3, engine::Vector3{0.1f, -2.5f, 1e-7f}, engine::Quaternion{0, 0.70710677f, 0, 0.70710677f});
    Level().AddMountableSpawnerMountable(18, 3);
    Level().SetChunk("Beach");

    // The whole text is compared, so key names, key order and number format are all fixed here.
    // Floats take the shortest text that reads back the same: 0.1f gives 0.1 and 1e-7f gives
    // 1e-07.
    EXPECT_EQ(LevelText(),
              R"({"i":0,"ci":1,"cn":"Beach",)"
              R"("p":[{"i":4,"c":true,"o":[{"a":1,"t":"Axe2","r":""},{"a":2,"t":"","r":"wood"}]}],)"
              R"("r":[{"i":9,"t":638712345678901234,"q":[{"t":2,"a":5}]}],)"
              R"("c":[{"i":12,"s":2,"u":true,"c":false,"r":[{"t":2,"a":6},{"t":1,"a":5}]}],)"
              R"("s":[{"i":15,"d":1,"u":true}],)"
              R"("m":[{"i":3,"p":{"x":0.1,"y":-2.5,"z":1e-07},"r":{"x":0,"y":0.70710677,"z":0,"w":0.70710677}}],)"
              R"("ms":[{"i":18,"m":[3]}]})");

    // What was written reads back the same.
    const std::string written = Read("/SaveData.json");
    Restart();
    // Loading a complete file writes nothing, so without this save the comparison would set the
    // old file against itself. Writing from the loaded record shows up any field that the read
    // dropped.
    Save::GameData().Save();
    EXPECT_EQ(Read("/SaveData.json"), written);
}

TEST_F(LevelSaveDataTest, PickupObjectsAreStoredFromTheLastToTheFirst) {
    ToolData& sword = catalogues.Tool("Sword1", ToolType::Sword, 1);
    ResourceData& rock = catalogues.Resource("rock", ResourceType::Rock);
    PickupEntry a{2, nullptr, &rock};
    PickupEntry b{1, &sword, nullptr};

    // This pile is passed as pointers, the others as values; SetPickupData takes both.
    Level().SetPickupData(7, std::vector<const PickupEntry*>{&a, &b}, false);

    const auto& objects = Level().GetPickupSaveData(7)->PickupObjects();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]->Amount(), 1);
    EXPECT_EQ(objects[0]->ToolKey(), "Sword1");
    EXPECT_EQ(objects[0]->ResourceKey(), "");
    EXPECT_EQ(objects[1]->Amount(), 2);
    EXPECT_EQ(objects[1]->ToolKey(), "");
    EXPECT_EQ(objects[1]->ResourceKey(), "rock");

    // A second call for index 7 replaces the stored objects instead of adding to them, and an
    // empty pile is a valid one. The list still holds a single pickup record.
    Level().SetPickupData(7, std::vector<PickupEntry>{}, true);
    EXPECT_TRUE(Level().GetPickupSaveData(7)->PickupObjects().empty());
    EXPECT_TRUE(Level().GetPickupSaveData(7)->Completed());
    EXPECT_EQ(Level().Pickups().size(), 1u);
}

TEST_F(LevelSaveDataTest, DequeueTakesTheFirstEntryAndStampsTheLocalTime) {
    const auto writes = SaveFile::WriteCount();
    // There is nothing to take, so the result is null, yet the lookup has already created and
    // saved the record. The time stays 0 because only a dequeue that yields an entry stamps it.
    EXPECT_EQ(Level().DequeueRefineryProducts(2), nullptr);
    EXPECT_EQ(SaveFile::WriteCount(), writes + 1);  // the record was made
    EXPECT_EQ(Level().GetRefinerySaveData(2)->PreviousRefinedTime(), 0);

    Level().EnqueueRefineryProducts(2, 1, 3);
    Level().EnqueueRefineryProducts(2, 2, 1);
    EXPECT_EQ(SaveFile::WriteCount(), writes + 1);  // memory only
    // The file still shows the empty queue from the record's creation. Queued orders reach the
    // disk only with a later save.
    EXPECT_EQ(Read("/SaveData.json").find(R"("q":[{)"), std::string::npos);

    // This dequeue is such a save: it writes the new time and the order still waiting, although
    // neither enqueue wrote anything.
    const auto first = Level().DequeueRefineryProducts(2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Tier(), 1);
    EXPECT_EQ(first->Amount(), 3);
    const auto record = Level().GetRefinerySaveData(2);
    ASSERT_EQ(record->ProductQueue().size(), 1u);
    EXPECT_EQ(record->ProductQueue()[0]->Tier(), 2);
    EXPECT_EQ(record->PreviousRefinedTime(), NOW_TICKS);
    EXPECT_NE(Read("/SaveData.json").find(R"({"i":2,"t":638712345678901234,"q":[{"t":2,"a":1}]})"), std::string::npos);
}

TEST_F(LevelSaveDataTest, AQueueKeepsRunsOfUnitsAndReadsTheOneEntryPerUnitForm) {
    // A file from before runs were kept: one entry per unit; a damaged count holds no unit.
    std::string file = qv::test::DEFAULT_GAME_FILE;
    const std::string empty = R"("r":[])";
    // An entry without "n" counts as one unit and the entry with -3 as none, so the queue holds 1
    // + 1 + 0 + 1 = 3 units.
    file.replace(file.find(empty), empty.size(),
                 R"("r":[{"i":3,"t":5,"q":[{"t":1,"a":1},{"t":1,"a":1},{"t":2,"a":4,"n":-3},{"t":2,"a":4}]}])");
    Write("/SaveData.json", file);
    Restart();
    auto record = Level().GetRefinerySaveData(3);
    EXPECT_EQ(record->QueuedUnits(), 3);

    // Orders join the last run when they are of its kind.
    Level().EnqueueRefineryProducts(3, 2, 4, 200);
    Level().EnqueueRefineryProducts(3, 2, 4);
    Level().EnqueueRefineryProducts(3, 3, 1, 0);  // nothing
    // The last run grows from 1 to 201 and then 202 units, which with the two single units makes
    // 204. The order for zero units adds neither a unit nor a run.
    EXPECT_EQ(record->QueuedUnits(), 204);
    // Entries read from the file are not merged with each other, and the one with the damaged
    // count keeps its place in the list.
    ASSERT_EQ(record->ProductQueue().size(), 4u);

    struct Out {
        int tier, amount;
    };
    // Each dequeue takes one unit, even from a run, and passes over the entry that holds none. The
    // third unit therefore comes from the run of 202 and leaves 201.
    for (const Out expected : {Out{1, 1}, Out{1, 1}, Out{2, 4}}) {
        const auto unit = Level().DequeueRefineryProducts(3);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->Tier(), expected.tier);
        EXPECT_EQ(unit->Amount(), expected.amount);
        EXPECT_EQ(unit->Count(), 1);
    }
    EXPECT_EQ(record->QueuedUnits(), 201);
    EXPECT_NE(Read("/SaveData.json").find(R"({"i":3,"t":638712345678901234,"q":[{"t":2,"a":4,"n":201}]})"), std::string::npos);

    // Taking many at once gives them as runs and leaves the rest.
    const auto taken = record->TakeUnits(200);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].Count(), 200);
    Save::GameData().Save();
    EXPECT_NE(Read("/SaveData.json").find(R"("q":[{"t":2,"a":4}])"), std::string::npos);  // one unit: the old form
    // Asking for more than is queued gives what there is: one unit is left, so one run comes back
    // and the queue is empty.
    EXPECT_EQ(record->TakeUnits(5).size(), 1u);
    EXPECT_EQ(Level().DequeueRefineryProducts(3), nullptr);
}

TEST_F(LevelSaveDataTest, EnqueueIntoANewRecordWritesOnlyTheNewRecord) {
    // The record is created and saved before the order joins it, so the file first shows an empty
    // queue.
    Level().EnqueueRefineryProducts(5, 3, 2);
    EXPECT_NE(Read("/SaveData.json").find(R"({"i":5,"t":0,"q":[]})"), std::string::npos);
    Save::GameData().Save();
    EXPECT_NE(Read("/SaveData.json").find(R"({"i":5,"t":0,"q":[{"t":3,"a":2}]})"), std::string::npos);
}

TEST_F(LevelSaveDataTest, RaftsAreUpdatedRemovedAndCounted) {
    EXPECT_EQ(Level().GetHighestMountableIndex(), 0);
    const auto writes = SaveFile::WriteCount();
    // Removing an unknown index first creates its record and then takes it out again. Each step
    // writes, hence two writes and an empty list.
    Level().RemoveMountable(4);
    EXPECT_EQ(SaveFile::WriteCount(), writes + 2);
    EXPECT_TRUE(Level().Mountables().empty());

    const auto fresh = Level().GetMountableSaveData(3);
    EXPECT_EQ(fresh->Position(), engine::Vector3::Zero());
    EXPECT_EQ(fresh->Rotation(), engine::Quaternion::Identity());
    Level().UpdateMountable(7, engine::Vector3{1, 2, 3}, engine::Quaternion::Identity());
    Level().GetMountableSaveData(5);
    EXPECT_EQ(Level().GetHighestMountableIndex(), 7);
    Level().RemoveMountable(7);
    // With 7 gone, the records 3 and 5 remain. The value comes from the records present, so it can
    // go down.
    EXPECT_EQ(Level().GetHighestMountableIndex(), 5);

    Level().ClearMountables();
    // The search starts from 0, so a lone index of -2 does not lower the result. A result of 0
    // therefore does not prove that a raft 0 exists.
    Level().GetMountableSaveData(-2);
    EXPECT_EQ(Level().GetHighestMountableIndex(), 0);
}

TEST_F(LevelSaveDataTest, RaftSpawnersAppendRepeatsAndRemoveTheFirstEqualIndex) {
    Level().AddMountableSpawnerMountable(1, 4);
    Level().AddMountableSpawnerMountable(1, 6);
    Level().AddMountableSpawnerMountable(1, 4);
    // The list 4, 6, 4 loses only its first 4. Removing 9, which is not in it, changes nothing.
    Level().RemoveMountableSpawnerMountable(1, 4);
    Level().RemoveMountableSpawnerMountable(1, 9);
    EXPECT_EQ(Level().GetMountableSpawnerSaveData(1)->MountableIndexes(), (std::vector<int>{6, 4}));
    EXPECT_NE(Read("/SaveData.json").find(R"("ms":[{"i":1,"m":[6,4]}])"), std::string::npos);
}

TEST_F(LevelSaveDataTest, ConstructionsTakeTheResourcesInTheGivenOrder) {
    // A map is walked in key order, so wood comes out before steel although steel is written first
    // here.
    std::map<ResourceType, RequiredResource> required{{ResourceType::Steel, RequiredResource({}, 9, 4)},
                                                      {ResourceType::Wood, RequiredResource({}, 3, 1)}};
    const auto writes = SaveFile::WriteCount();
    Level().SetConstructionData(8, 1, required, false);
    EXPECT_EQ(SaveFile::WriteCount(), writes + 1);  // the record was made
    // Passing false leaves the change in memory, so the count does not move. Completing does not
    // unlock either: the two flags are independent.
    Level().CompleteConstruction(8, false);
    EXPECT_EQ(SaveFile::WriteCount(), writes + 1);

    const auto record = Level().GetConstructionSaveData(8);
    EXPECT_EQ(record->Stage(), 1);
    EXPECT_TRUE(record->Completed());
    EXPECT_FALSE(record->Unlocked());
    ASSERT_EQ(record->Resources().size(), 2u);
    EXPECT_EQ(record->Resources()[0]->Type(), ResourceType::Wood);
    EXPECT_EQ(record->Resources()[0]->Amount(), 1);
    EXPECT_EQ(record->Resources()[1]->Type(), ResourceType::Steel);
    EXPECT_EQ(record->Resources()[1]->Amount(), 4);
}

TEST_F(LevelSaveDataTest, ChunkNameIsTheLevelsNameUntilTheFirstChunkIsSet) {
    // Before any chunk is set the name comes from the fixture's level name hook.
    EXPECT_EQ(Level().GetCurrentChunkName(), "Level_Island");
    Level().SetChunk("North");
    EXPECT_EQ(Level().GetCurrentChunkName(), "North");
    EXPECT_EQ(Level().CurrentChunk(), 1);
    Level().ResetChunk();
    EXPECT_EQ(Level().GetCurrentChunkName(), "Level_Island");
}

TEST_F(LevelSaveDataTest, AnOperationOnAnotherLevelsRecordChangesTheCurrentLevel) {
    auto level0 = Save::GameData().CurrentLevelData();
    Save::GameData().SetLevel(3);
    // The sub-record is looked up through the current level, not through the object the call is
    // made on. With level 3 current, level 0 stays empty and the death is counted in level 3.
    level0->IncreaseSpawnerDeaths(11);
    EXPECT_TRUE(level0->Spawners().empty());
    EXPECT_EQ(Level().GetSpawnerSaveData(11)->Deaths(), 1);
}

TEST_F(LevelSaveDataTest, HeldSubRecordsStayValidWhileListsChangeAndAcrossAReload) {
    auto spawner = Level().GetSpawnerSaveData(1);
    // Adds 38 more records so that the list has to grow. The held pointer must still be the listed
    // record, not a copy left behind, or the death counted next would not show in it.
    for (int i = 2; i < 40; ++i) Level().GetSpawnerSaveData(i);
    Level().IncreaseSpawnerDeaths(1);
    EXPECT_EQ(spawner->Deaths(), 1);

    auto raft = Level().GetMountableSaveData(1);
    Level().RemoveMountable(1);
    Restart();
    raft->SetPosition(engine::Vector3{1, 1, 1});  // detached, still valid
    EXPECT_EQ(spawner->Deaths(), 1);
    EXPECT_EQ(Level().GetSpawnerSaveData(1)->Deaths(), 1);
}

TEST_F(LevelSaveDataTest, AnIndexOutsideTheRecordsGetsItsOwnRecord) {
    Level().UnlockSpawner(3);
    Level().UnlockSpawner(3);
    Level().GetPickupSaveData(3);
    Level().GetPickupSaveData(3);
    EXPECT_EQ(Level().Spawners().size(), 1u);
    EXPECT_EQ(Level().Pickups().size(), 1u);
    const auto writes = SaveFile::WriteCount();
    // These clears change memory only; the file keeps the old lists until something else saves.
    Level().ClearSpawners();
    Level().ClearPickups();
    Level().ClearRefineries();
    Level().ClearConstructions();
    Level().ClearMountableSpawners();
    EXPECT_EQ(SaveFile::WriteCount(), writes);
}

}  // namespace
