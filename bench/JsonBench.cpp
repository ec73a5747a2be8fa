// Writing a JSON record of about 10 KB: serialising it, and replacing its file atomically.
// The goal is under 1 ms for the atomic write without the fsync (which depends on the disk).

#include "engine/io/File.h"
#include "engine/io/JsonRecord.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using engine::Field;
using engine::FieldList;

// Fields() pairs a JSON key with a member pointer for each member, and the other entry types below
// follow the same pattern. A member added to the struct without its own Field entry stays out of
// that list.
struct PickupEntry {
    std::string key;
    int amount = 0;
    engine::Vector3 position;
    static constexpr auto Fields() {
        return FieldList(Field("key", &PickupEntry::key), Field("amount", &PickupEntry::amount),
                         Field("position", &PickupEntry::position));
    }
};

struct RefineryEntry {
    int id = 0;
    std::int64_t t = 0;
    std::vector<int> queued;
    float progress = 0;
    static constexpr auto Fields() {
        return FieldList(Field("id", &RefineryEntry::id), Field("t", &RefineryEntry::t),
                         Field("queued", &RefineryEntry::queued), Field("progress", &RefineryEntry::progress));
    }
};

struct LevelEntry {
    std::string levelKey;
    int chunk = 0;
    bool completed = false;
    engine::Quaternion rotation;
    std::vector<PickupEntry> pickups;
    std::vector<RefineryEntry> refineries;
    static constexpr auto Fields() {
        return FieldList(Field("levelKey", &LevelEntry::levelKey), Field("chunk", &LevelEntry::chunk),
                         Field("completed", &LevelEntry::completed), Field("rotation", &LevelEntry::rotation),
                         Field("pickups", &LevelEntry::pickups), Field("refineries", &LevelEntry::refineries));
    }
};

struct GameRecord {
    std::string saveVersion = "1.7.3";
    int currentLevel = 0;
    // This value needs the 64-bit type throughout: a double holds every integer exactly only up to
    // 2^53, about 9.0e15, so passing 638512345678901234 through one would change its last digits.
    std::int64_t lastPlayed = 638512345678901234;
    std::vector<LevelEntry> levels;
    static constexpr auto Fields() {
        return FieldList(Field("saveVersion", &GameRecord::saveVersion), Field("currentLevel", &GameRecord::currentLevel),
                         Field("lastPlayed", &GameRecord::lastPlayed), Field("levels", &GameRecord::levels));
    }
};

// Builds the same record on every call, with no random input, so the benchmarks all work on
// identical content: 8 levels, holding 96 pickups (8 x 12) and 32 refineries (8 x 4) in total.
GameRecord MakeRecord() {
    GameRecord record;
    for (int l = 0; l < 8; ++l) {
        LevelEntry level;
        level.levelKey = "planet_" + std::to_string(l);
        level.chunk = l * 3;
        level.completed = l % 2 == 0;
        level.rotation = {0.1f * l, 0.70710677f, 0.0f, 0.70710677f};
        for (int p = 0; p < 12; ++p)
            level.pickups.push_back({"resource_" + std::to_string(p), p * 7, {p * 0.37f, 10.25f - p, -p * 1.1f}});
        // The int product r * 10000000 peaks at 30,000,000, so it fits before being added to the
        // 64-bit base. For r = 3 the entry gets t = 638512345708901234, a queue of 1, 2, 3, 3 and
        // a progress of about 0.9.
        for (int r = 0; r < 4; ++r)
            level.refineries.push_back({r, 638512345678901234 + r * 10000000, {1, 2, 3, r}, r * 0.3f});
        record.levels.push_back(std::move(level));
    }
    return record;
}

// Owns a uniquely named temporary directory for as long as the object lives.
struct BenchFolder {
    std::filesystem::path path;
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-json-bench-XXXXXX").string();
        // mkdtemp overwrites the six trailing X characters in place, so it needs the string's
        // writable buffer, and path may be set only after the call. Without a folder the write
        // benchmarks have nowhere to write, so the process stops here.
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
    }
    ~BenchFolder() {
        std::error_code error;
        // The overload taking an error_code reports failure through it instead of throwing
        // filesystem errors, which matters in a destructor; a folder that cannot be removed is
        // left behind.
        std::filesystem::remove_all(path, error);
    }
};

// Creates the folder on the first call and returns the same path afterwards, so writes after the
// first replace an existing file. The folder is declared before the path because the path is built
// from it; it lives until the program exits, when its destructor removes the directory.
const std::filesystem::path& SavePath() {
    static BenchFolder folder;
    static const std::filesystem::path path = folder.path / "SaveData.json";
    return path;
}

void BM_SerialiseRecord(benchmark::State& state) {
    const GameRecord record = MakeRecord();
    std::string text;
    for (auto _ : state) {
        // The string is declared outside the loop so that its buffer can be reused: after the
        // first pass the timing is mostly formatting rather than allocation.
        text.clear();
        engine::AppendJson(text, record);
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    // Each pass produces the same text, so the last size times the iteration count is the total:
    // 1,000 passes of 10,000 bytes count as 10,000,000 bytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SerialiseRecord);

// Serialise and replace the file atomically, without waiting for the disk: the goal (< 1 ms).
void BM_WriteRecordAtomicNoSync(benchmark::State& state) {
    const GameRecord record = MakeRecord();
    for (auto _ : state) {
        // ToJson is called inside the loop, so the time covers building a new string as well as
        // the write.
        const auto result = engine::File::WriteAllText(SavePath(), engine::ToJson(record), engine::FileSync::Skip);
        if (!result) state.SkipWithError(result.error.c_str());
    }
}
BENCHMARK(BM_WriteRecordAtomicNoSync);

// The same with the file and folder synced, as the game writes: for information.
void BM_WriteRecordAtomicSynced(benchmark::State& state) {
    const GameRecord record = MakeRecord();
    for (auto _ : state) {
        const auto result = engine::File::WriteAllText(SavePath(), engine::ToJson(record));
        if (!result) state.SkipWithError(result.error.c_str());
    }
}
BENCHMARK(BM_WriteRecordAtomicSynced)->Unit(benchmark::kMicrosecond);

void BM_ReadRecord(benchmark::State& state) {
    const std::string text = engine::ToJson(MakeRecord());
    for (auto _ : state) {
        // A new record for each pass makes parsing start from empty vectors; constructing and
        // destroying it is part of the measured time.
        GameRecord record;
        const auto result = engine::FromJson(text, record);
        benchmark::DoNotOptimize(result.status);
        benchmark::DoNotOptimize(record.levels.data());
    }
}
BENCHMARK(BM_ReadRecord);

}  // namespace
