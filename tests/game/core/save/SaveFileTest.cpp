// The writes of a frame while the game runs: they wait for the frame's end, each file is written
// once there with its last text, the game file before the item file, and a load in the middle of
// a frame reads what waits rather than the older file.
#include "core/save/LevelSaveData.h"

#include "SaveFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class SaveFileTest : public qv::test::SaveFixture {
protected:
    // Runs one frame of the loop with `work` in its Update stage.
    static void Frame(const std::function<void()>& work) {
        auto member = engine::Application::Join(engine::FrameStage::Update, 0, work);
        engine::Application::RunHeadless(1, 1.0f / 60);
    }
    static int Wood() { return Save::ItemData().GetResource(ResourceType::Wood, false)->amount; }
};

TEST_F(SaveFileTest, TheWritesOfAFrameWaitForItsEndAndEachFileIsWrittenOnce) {
    LoadAll();
    SaveFile::FrameWrites frameWrites;
    const std::string items = Read("/ItemSaveData.json");
    const auto before = SaveFile::WriteCount();
    Frame([&] {
        Save::ItemData().AddResource(ResourceType::Wood, 2, true);
        Save::GameData().CurrentLevelData()->SetChunk("Beach");
        Save::ItemData().AddResource(ResourceType::Wood, 3, true);
        EXPECT_EQ(SaveFile::WriteCount(), before);
        EXPECT_EQ(Read("/ItemSaveData.json"), items);
    });
    EXPECT_EQ(SaveFile::WriteCount(), before + 2);

    Restart();
    EXPECT_EQ(Wood(), 5);
    EXPECT_EQ(Save::GameData().CurrentLevelData()->CurrentChunkName(), "Beach");
    // Outside a frame a write goes at once.
    const auto now = SaveFile::WriteCount();
    Save::ItemData().AddResource(ResourceType::Wood, 1, true);
    EXPECT_EQ(SaveFile::WriteCount(), now + 1);
}

TEST_F(SaveFileTest, TheGameFileGoesFirstSoAFailedWriteOfItLeavesTheItemsAsTheyWere) {
    LoadAll();
    SaveFile::FrameWrites frameWrites;
    const std::string items = Read("/ItemSaveData.json");
    // Items written first in the frame, then a change of the game file: the game file is the
    // first written, and its failure keeps the items off the disk (they are written later).
    engine::File::FailNextWriteAfter(0);
    Frame([] {
        Save::ItemData().AddResource(ResourceType::Wood, 4, true);
        Save::GameData().CurrentLevelData()->SetChunk("Beach");
    });
    EXPECT_EQ(Read("/ItemSaveData.json"), items);
    EXPECT_TRUE(SaveFile::IsStale(PathOf("/SaveData.json")));
    EXPECT_TRUE(SaveFile::IsStale(PathOf("/ItemSaveData.json")));

    LoadAll();  // the records are newer than the files: written again
    Restart();
    EXPECT_EQ(Wood(), 4);
    EXPECT_EQ(Save::GameData().CurrentLevelData()->CurrentChunkName(), "Beach");
}

TEST_F(SaveFileTest, ALoadInTheMiddleOfAFrameReadsWhatWaits) {
    LoadAll();
    SaveFile::FrameWrites frameWrites;
    Frame([] {
        Save::ItemData().AddResource(ResourceType::Wood, 6, true);
        Save::ItemData().Load();
        EXPECT_EQ(Wood(), 6);
    });
    Restart();
    EXPECT_EQ(Wood(), 6);
}

}  // namespace
