// The writes of a frame while the game runs: they wait for the frame's end, each file is written
// once there with its last text, the game file before the item file, and a load in the middle of
// a frame reads what waits rather than the older file. The save writer's thread writes them: the
// files only move forward, the game file never behind the items, a load waits for it and the
// end of the frame writes (the quit) leaves every file written.
#include "core/save/LevelSaveData.h"

#include "SaveFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

namespace {

class SaveFileTest : public qv::test::SaveFixture {
protected:
    // Runs one frame of the loop with `work` in its Update stage.
    static void Frame(const std::function<void()>& work) {
        auto member = engine::Application::Join(engine::FrameStage::Update, 0, work);
        engine::Application::RunHeadless(1, 1.0f / 60);
    }
    static int Wood() { return Save::ItemData().GetResource(ResourceType::Wood, false)->amount; }

    // The file as it stands on the disk this moment, the writer still at work (what a kill leaves).
    nlohmann::json OnDisk(const std::string& fileName) const {
        return nlohmann::json::parse(engine::File::ReadAllText(PathOf(fileName)).text);
    }
    static int WoodIn(const nlohmann::json& items) {
        for (const auto& resource : items["resources"])
            if (resource["type"] == static_cast<int>(ResourceType::Wood)) return resource["amount"];
        return 0;
    }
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
    engine::LogCapture log;
    engine::File::FailNextWriteAfter(0);
    Frame([] {
        Save::ItemData().AddResource(ResourceType::Wood, 4, true);
        Save::GameData().CurrentLevelData()->SetChunk("Beach");
    });
    EXPECT_EQ(Read("/ItemSaveData.json"), items);
    EXPECT_TRUE(SaveFile::IsStale(PathOf("/SaveData.json")));
    EXPECT_TRUE(SaveFile::IsStale(PathOf("/ItemSaveData.json")));

    EXPECT_TRUE(log.Contains("Couldn't save file to " + PathOf("/SaveData.json"), engine::LogType::Error));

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

TEST_F(SaveFileTest, TheWriterMovesTheFilesOnlyForwardTheGameFileFirstAndTheQuitWritesAll) {
    LoadAll();
    std::optional<SaveFile::FrameWrites> frameWrites(std::in_place);
    constexpr int FRAMES = 60;
    int woodSeen = 0;
    for (int i = 1; i <= FRAMES; ++i) {
        // A change that spans both files books its game-file side first.
        Frame([i] {
            Save::GameData().previousLevel = i;
            Save::GameData().Save();
            Save::ItemData().AddResource(ResourceType::Wood, 1, true);
        });
        // Read while the writer works: the items first, then the game file.
        const int wood = WoodIn(OnDisk("/ItemSaveData.json"));
        const int booked = OnDisk("/SaveData.json")["previousLevel"];
        EXPECT_GE(wood, woodSeen) << "frame " << i << ": the item file went backwards";
        EXPECT_GE(booked, wood) << "frame " << i << ": the game file is behind the items";
        EXPECT_LE(booked, i);
        woodSeen = wood;
    }
    // A load waits for the writer: it reads the newest file, not one a few frames old.
    Frame([] { Save::ItemData().AddResource(ResourceType::Wood, 1, true); });
    Save::SetItemData(Save::ItemSaveData());
    Save::ItemData().Load();
    EXPECT_EQ(Wood(), FRAMES + 1);

    Frame([] {
        Save::GameData().previousLevel = FRAMES + 2;
        Save::GameData().Save();
        Save::ItemData().AddResource(ResourceType::Wood, 1, true);
    });
    frameWrites.reset();  // the quit
    EXPECT_EQ(WoodIn(OnDisk("/ItemSaveData.json")), FRAMES + 2);
    EXPECT_EQ(OnDisk("/SaveData.json")["previousLevel"], FRAMES + 2);
}

}  // namespace
