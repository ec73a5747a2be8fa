// The save records' writes as play makes them: an item change with its write (goal: under 0.3 ms
// on a record of 32 resources and 20 tools) and a game record change with its write (goal: under
// 2 ms with 20 levels of 50 sub-records each). The goals exclude the fsync, which depends on the
// disk; the synced runs are for information.

#include "core/EventManager.h"
#include "core/save/Save.h"
#include "core/save/SaveFile.h"
#include "engine/io/DataFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using LevelSaveData = Save::GameSaveData::LevelSaveData;

struct BenchFolder {
    std::filesystem::path path;
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-save-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
        engine::DataFolder::SetPath(path.string());
    }
    ~BenchFolder() {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
};

// Fresh records and no files, as at a first start, after the boot's loads.
void UseBenchFolder() {
    static BenchFolder folder;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path)) std::filesystem::remove(entry.path());
    EventManager::Initialize();
    SaveFile::ForgetAll();
    Save::SetSettingsData(Save::SettingsSaveData());
    Save::SetGameData(Save::GameSaveData());
    Save::SetItemData(Save::ItemSaveData());
    Save::SettingsData().Load();
    Save::GameData().Load();
    Save::ItemData().Load();
}

void FillItems() {
    auto& items = Save::ItemData();
    for (int type = 0; type < RESOURCE_TYPE_COUNT; ++type) items.AddResource(static_cast<ResourceType>(type), 1000 + type * 37, false);
    for (int i = 0; i < 20; ++i) {
        const auto type = static_cast<ToolType>(1 + i % 3);
        items.UnlockTool("Tool" + std::to_string(i), type, i >= 17, false);
    }
    items.Save();
}

void FillLevels() {
    auto& game = Save::GameData();
    game.Load();
    for (int levelIndex = 19; levelIndex >= 0; --levelIndex) {
        game.SetLevel(levelIndex);
        LevelSaveData& level = *game.CurrentLevelData();
        for (int i = 0; i < 10; ++i) {
            level.SetPickupObjects(i, {std::make_shared<LevelSaveData::PickupObjectSaveData>(2, "", "wood"),
                                       std::make_shared<LevelSaveData::PickupObjectSaveData>(1, "Axe2", "")},
                                   i % 2 == 0);
            level.EnqueueRefineryProducts(100 + i, 1, 3);
            level.EnqueueRefineryProducts(100 + i, 2, 5);
            level.SetConstructionResources(200 + i, 1,
                                           {std::make_shared<LevelSaveData::ConstructionResourceData>(ResourceType::Wood, 40),
                                            std::make_shared<LevelSaveData::ConstructionResourceData>(ResourceType::Rock, 12),
                                            std::make_shared<LevelSaveData::ConstructionResourceData>(ResourceType::Steel, 3)},
                                           false);
            level.IncreaseSpawnerDeaths(300 + i);
        }
        for (int i = 0; i < 5; ++i) {
            level.UpdateMountable(i, engine::Vector3{i * 1.25f, 30.5f, -i * 0.3f}, engine::Quaternion{0, 0.38268343f, 0, 0.9238795f});
            level.AddMountableSpawnerMountable(400 + i, i);
        }
    }
}

void BM_AddResourceWithWrite(benchmark::State& state) {
    UseBenchFolder();
    SaveFile::SetSync(state.range(0) ? engine::FileSync::Full : engine::FileSync::Skip);
    FillItems();
    for (auto _ : state) Save::ItemData().AddResource(ResourceType::Wood, 1, true);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(Save::ItemData().savePath));
    SaveFile::SetSync(engine::FileSync::Full);
}
BENCHMARK(BM_AddResourceWithWrite)->Arg(0)->ArgName("synced")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddResourceWithWrite)->Arg(1)->ArgName("synced")->Unit(benchmark::kMicrosecond);

// The item record's text alone, without the file: for information (the rest of the write is the
// kernel's create, write and rename).
// The record makes its text where its field list is (its own source), for its file only: the
// benchmark reaches that through a class that makes it public.
struct ItemRecordText : Save::ItemSaveData {
    using Save::ItemSaveData::ToText;
};

void BM_ItemRecordText(benchmark::State& state) {
    UseBenchFolder();
    FillItems();
    const auto text = &ItemRecordText::ToText;
    for (auto _ : state) benchmark::DoNotOptimize((Save::ItemData().*text)());
}
BENCHMARK(BM_ItemRecordText)->Unit(benchmark::kMicrosecond);

void BM_GameRecordChangeWithWrite(benchmark::State& state) {
    UseBenchFolder();
    SaveFile::SetSync(state.range(0) ? engine::FileSync::Full : engine::FileSync::Skip);
    FillLevels();
    for (auto _ : state) Save::GameData().CurrentLevelData()->IncreaseSpawnerDeaths(300);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(Save::GameData().savePath));
    SaveFile::SetSync(engine::FileSync::Full);
}
BENCHMARK(BM_GameRecordChangeWithWrite)->Arg(0)->ArgName("synced")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameRecordChangeWithWrite)->Arg(1)->ArgName("synced")->Unit(benchmark::kMicrosecond);

// Reading the same game record back, as every boot does: for information.
void BM_GameRecordLoad(benchmark::State& state) {
    UseBenchFolder();
    SaveFile::SetSync(engine::FileSync::Skip);
    FillLevels();
    for (auto _ : state) Save::GameData().Load();
    SaveFile::SetSync(engine::FileSync::Full);
}
BENCHMARK(BM_GameRecordLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
