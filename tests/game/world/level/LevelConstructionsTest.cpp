// The level's debug operations on its constructions, called as the debug panel calls them, on the
// first planet booted as the game boots it, read back from the game file in a temporary data folder.
#include "LevelTestSupport.h"
#include "game/core/boot/BootFixture.h"

#include "core/save/SaveFile.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "features/economy/Construction.h"

#include <nlohmann/json.hpp>

#include <map>
#include <vector>

namespace {

class LevelConstructionsTest : public qv::test::BootTest {
protected:
    // Looked up anew on each call, since a restart replaces the level; null while there is no
    // level manager.
    static Level* CurrentLevel() { return LevelManager::I() ? LevelManager::I()->CurrentLevel() : nullptr; }

    static std::vector<Construction*> Constructions(const Level& level) { return worldtest::ElementsOf<Construction>(level); }

    // The construction records of the current level as the game file holds them, by element index.
    std::map<int, nlohmann::json> SavedConstructions() const {
        std::map<int, nlohmann::json> saved;
        SaveFile::WaitForWrites();  // what the save writer still holds
        // With exceptions switched off, broken or missing text parses to a discarded value. That
        // is not an object, so the check below returns an empty map.
        const nlohmann::json game = nlohmann::json::parse(engine::File::ReadAllText(folder.Path().string() + "/SaveData.json").text,
                                                          nullptr, false);
        if (!game.is_object() || !game.contains("levels")) return saved;
        // A file without a current level counts as level 0, and a level without an index counts as
        // -1, so it is not taken for level 0.
        for (const auto& level : game["levels"])
            if (level.value("i", -1) == game.value("currentLevel", 0) && level.contains("c"))
                for (const auto& construction : level["c"]) saved[construction.value("i", -1)] = construction;
        return saved;
    }
};

TEST_F(LevelConstructionsTest, CompletingTheNextConstructionsBuildsWhatCanBeBuiltAndOpensWhatTheyUnlock) {
    StartToMainMenu();
    Level* level = CurrentLevel();
    ASSERT_NE(level, nullptr);
    const std::vector<Construction*> all = Constructions(*level);
    // The lists are made before the call because it changes the very states they are sorted by. An
    // unlocked construction that is already complete, inactive or disabled goes into neither.
    std::vector<Construction*> buildable, locked;
    for (Construction* construction : all) {
        if (!construction->Unlocked()) locked.push_back(construction);
        else if (!construction->Completed() && construction->IsActiveAndEnabled()) buildable.push_back(construction);
    }
    ASSERT_FALSE(buildable.empty()) << "the first planet starts with constructions to build";
    ASSERT_FALSE(locked.empty()) << "the first planet has constructions that others unlock";

    engine::LogCapture log;
    GameUI::I()->DebugPanel()->ConstructNext();
    StepSeconds(2);  // the completion sequences and their delayed events
    std::map<int, nlohmann::json> saved = SavedConstructions();
    for (const Construction* construction : buildable) {
        SCOPED_TRACE(construction->gameObject()->name);
        EXPECT_TRUE(construction->Completed());
        // A construction missing from the file gives a null record, and value() throws on that, so
        // the test fails instead of passing on a default.
        const nlohmann::json& record = saved[construction->ElementIndex()];
        // The saved stage is the count itself: three stages must give 3, not the last index 2.
        EXPECT_EQ(record.value("s", -1), construction->StageCount()) << record;
        EXPECT_TRUE(record.value("c", false)) << record;
    }
    int opened = 0;
    for (const Construction* construction : locked) {
        // Which constructions open is not fixed here. Those still locked are skipped, and the
        // count after the loop makes sure that at least one opened.
        if (!construction->Unlocked()) continue;
        ++opened;
        EXPECT_TRUE(construction->gameObject()->ActiveSelf());
        EXPECT_TRUE(saved[construction->ElementIndex()].value("u", false)) << "the unlock is saved";
        EXPECT_FALSE(construction->Completed()) << "an unlocked construction waits for the next call";
    }
    EXPECT_GT(opened, 0) << "completing a construction unlocks the ones it opens";
    // Constructions have just opened, so the message that ends the loop below must not have
    // appeared yet.
    EXPECT_FALSE(log.Contains("The level might have been completed!"));

    // Call after call, until nothing is left to build.
    for (std::size_t round = 0; round <= all.size() && !log.Contains("The level might have been completed!"); ++round) {
        // The bound stops a level that never reports completion from looping forever. With four
        // constructions there are at most five calls: one for each, if they open singly, and one
        // that finds nothing left.
        level->CompleteNextConstructions();
        StepSeconds(2);
    }
    EXPECT_TRUE(log.Contains("The level might have been completed!"));
    for (const Construction* construction : all) {
        // A construction that stayed locked through all rounds is accepted; the unlocked ones must
        // be complete.
        if (construction->Unlocked()) {
            EXPECT_TRUE(construction->Completed()) << construction->gameObject()->name;
        }
    }
}

TEST_F(LevelConstructionsTest, CompletingAllConstructionsSavesThemOnceAndRestartsIntoTheBuiltLevel) {
    StartToMainMenu();
    Level* level = CurrentLevel();
    ASSERT_NE(level, nullptr);
    // Plain numbers are kept, because the restart replaces the construction objects and pointers
    // to them could not be used afterwards.
    std::map<int, int> stages;  // element index: number of stages
    for (const Construction* construction : Constructions(*level)) stages[construction->ElementIndex()] = construction->StageCount();
    ASSERT_FALSE(stages.empty());
    // The instance id tells the new manager from the old one after the restart, which an address
    // could not do reliably if it were reused.
    const int firstId = GameManager::I()->GetInstanceID();

    GameUI::I()->DebugPanel()->ConstructAll();
    // Read with no frame stepped since the call, so the finished records must reach the file
    // before the restart loads from it.
    std::map<int, nlohmann::json> saved = SavedConstructions();
    for (const auto& [element, count] : stages) {
        SCOPED_TRACE(element);
        const nlohmann::json& record = saved[element];
        EXPECT_TRUE(record.value("u", false)) << record;
        EXPECT_TRUE(record.value("c", false)) << record;
        EXPECT_EQ(record.value("s", -1), count) << record;
    }

    // The manager can be absent for a while during the restart, hence the null check before its id
    // is read.
    ASSERT_TRUE(RunUntil([firstId] { return GameManager::I() && GameManager::I()->GetInstanceID() != firstId; }))
        << "the scene restarts";
    // The new manager exists before its loading is done, so the level is read only after this
    // wait.
    ASSERT_TRUE(RunUntil([] { return GameManager::I()->Loaded(); }));
    const std::vector<Construction*> rebuilt = Constructions(*CurrentLevel());
    // The map has one entry per element index, so this also fails if two constructions share an
    // index.
    ASSERT_EQ(rebuilt.size(), stages.size());
    for (const Construction* construction : rebuilt) {
        SCOPED_TRACE(construction->gameObject()->name);
        EXPECT_TRUE(construction->Unlocked());
        EXPECT_TRUE(construction->Completed());
        EXPECT_EQ(construction->CurrentStage(), construction->StageCount());
        EXPECT_TRUE(construction->gameObject()->ActiveSelf());
    }
}

}  // namespace
