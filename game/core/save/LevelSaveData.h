#pragma once
// The progress of one level inside the game record: its analytics chunk, and the state of the
// level's savable elements (pickups, refineries, constructions, pawn spawners, rafts and raft
// spawners), keyed by element index (rafts by raft index), with one- and two-letter keys in the
// file. Every operation acts on the current level's record (`Save::GameData().CurrentLevelData()`),
// whichever level record it is called on. "Get" operations make a missing sub-record, append it
// and write the game file. Sub-records are held by shared pointers, so one a caller keeps stays
// valid while its list changes.

#include "core/save/GameSaveData.h"
#include "core/save/Save.h"
#include "core/save/SharedRecordList.h"
#include "engine/io/RecordField.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "features/economy/ResourceType.h"

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class ResourceData;
class ToolData;

class Save::GameSaveData::LevelSaveData {
public:
    class PickupObjectSaveData {
    public:
        PickupObjectSaveData() = default;
        PickupObjectSaveData(int amount, std::string toolKey, std::string resourceKey)
            : a(amount), t(std::move(toolKey)), r(std::move(resourceKey)) {}
        // The keys of the data, or empty texts for absent data.
        PickupObjectSaveData(int amount, const ::ToolData* toolData, const ::ResourceData* resourceData);

        int Amount() const { return a; }
        void SetAmount(int value) { a = value; }
        const std::string& ToolKey() const { return t; }
        void SetToolKey(std::string value) { t = std::move(value); }
        const std::string& ResourceKey() const { return r; }
        void SetResourceKey(std::string value) { r = std::move(value); }

        static constexpr auto Fields();  // listed in GameSaveData.cpp
        using FieldsInSource = void;

    private:
        int a = 0;
        std::string t;
        std::string r;
    };

    class PickupSaveData {
    public:
        PickupSaveData() = default;
        explicit PickupSaveData(int levelElementIndex) : i(levelElementIndex) {}

        int LevelElementIndex() const { return i; }
        bool Completed() const { return c; }
        void SetCompleted(bool value) { c = value; }
        std::vector<std::shared_ptr<PickupObjectSaveData>>& PickupObjects() { return o; }
        const std::vector<std::shared_ptr<PickupObjectSaveData>>& PickupObjects() const { return o; }

        static constexpr auto Fields();  // listed in GameSaveData.cpp
        using FieldsInSource = void;

    private:
        int i = 0;
        bool c = false;
        std::vector<std::shared_ptr<PickupObjectSaveData>> o;
    };

    // A run of the queue: `n` units in a row, each of tier `t` and giving `a` times the tier's
    // products. The file leaves `n` out for a single unit, so that a queue of single units reads as
    // it always did (one entry per unit).
    class RefineryQueueSaveData {
    public:
        RefineryQueueSaveData() = default;
        RefineryQueueSaveData(int tier, int amount, int count = 1) : t(tier), a(amount), n(count) {}

        int Tier() const { return t; }
        void SetTier(int value) { t = value; }
        int Amount() const { return a; }
        void SetAmount(int value) { a = value; }
        // The units of the run; a damaged file's count below 1 holds none.
        int Count() const { return n; }
        void SetCount(int value) { n = value; }

        static constexpr auto Fields();  // listed in GameSaveData.cpp
        using FieldsInSource = void;

    private:
        int t = 0;
        int a = 0;
        int n = 1;
    };

    class RefinerySaveData {
    public:
        RefinerySaveData() = default;
        explicit RefinerySaveData(int levelElementIndex) : i(levelElementIndex) {}

        int LevelElementIndex() const { return i; }
        // Local time of the last dequeue, in ticks (see LocalClock).
        std::int64_t PreviousRefinedTime() const { return t; }
        void SetPreviousRefinedTime(std::int64_t value) { t = value; }
        // The queue as runs of units (see RefineryQueueSaveData).
        std::vector<std::shared_ptr<RefineryQueueSaveData>>& ProductQueue() { return q; }
        const std::vector<std::shared_ptr<RefineryQueueSaveData>>& ProductQueue() const { return q; }

        // The units waiting, at most the largest int.
        int QueuedUnits() const;
        // Appends `count` units of the tier and amount, joining the last run when it has the same.
        void AddUnits(int tier, int amount, int count);
        // Takes the first `count` units (at most those waiting), as runs in the order of the queue.
        std::vector<RefineryQueueSaveData> TakeUnits(int count);

        static constexpr auto Fields();  // listed in GameSaveData.cpp
        using FieldsInSource = void;

    private:
        int i = 0;
        std::int64_t t = 0;
        std::vector<std::shared_ptr<RefineryQueueSaveData>> q;
    };

    class ConstructionResourceData {
    public:
        ConstructionResourceData() = default;
        ConstructionResourceData(ResourceType type, int amount) : t(type), a(amount) {}

        ResourceType Type() const { return t; }
        void SetType(ResourceType value) { t = value; }
        // The amount sent so far.
        int Amount() const { return a; }
        void SetAmount(int value) { a = value; }

        static constexpr auto Fields();  // listed in GameSaveData.cpp
        using FieldsInSource = void;

    private:
        ResourceType t = ResourceType::None;
        int a = 0;
    };

    class ConstructionSaveData {
    public:
        ConstructionSaveData() = default;
        explicit ConstructionSaveData(int levelElementIndex) : i(levelElementIndex) {}

        int LevelElementIndex() const { return i; }
        int Stage() const { return s; }
        void SetStage(int value) { s = value; }
        bool Unlocked() const { return u; }
        void SetUnlocked(bool value) { u = value; }
        bool Completed() const { return c; }
        void SetCompleted(bool value) { c = value; }
        std::vector<std::shared_ptr<ConstructionResourceData>>& Resources() { return r; }
        const std::vector<std::shared_ptr<ConstructionResourceData>>& Resources() const { return r; }

        static constexpr auto Fields();  // listed in GameSaveData.cpp
        using FieldsInSource = void;

    private:
        int i = 0;
        int s = 0;
        bool u = false;
        bool c = false;
        std::vector<std::shared_ptr<ConstructionResourceData>> r;
    };

    class SpawnerSaveData {
    public:
        SpawnerSaveData() = default;
        explicit SpawnerSaveData(int levelElementIndex) : i(levelElementIndex) {}

        int LevelElementIndex() const { return i; }
        int Deaths() const { return d; }
        void SetDeaths(int value) { d = value; }
        bool Unlocked() const { return u; }
        void SetUnlocked(bool value) { u = value; }

        static constexpr auto Fields();  // listed in GameSaveData.cpp
        using FieldsInSource = void;

    private:
        int i = 0;
        int d = 0;
        bool u = false;
    };

    class MountableSaveData {
    public:
        MountableSaveData() = default;
        explicit MountableSaveData(int mountableIndex) : i(mountableIndex) {}

        int Index() const { return i; }
        const engine::Vector3& Position() const { return p; }
        void SetPosition(const engine::Vector3& value) { p = value; }
        const engine::Quaternion& Rotation() const { return r; }
        void SetRotation(const engine::Quaternion& value) { r = value; }

        static constexpr auto Fields();  // listed in GameSaveData.cpp
        using FieldsInSource = void;

    private:
        int i = 0;
        engine::Vector3 p{0, 0, 0};
        engine::Quaternion r{0, 0, 0, 1};  // also when the file gives no rotation
    };

    class MountableSpawnerSaveData {
    public:
        MountableSpawnerSaveData() = default;
        explicit MountableSpawnerSaveData(int levelElementIndex) : i(levelElementIndex) {}

        int LevelElementIndex() const { return i; }
        std::vector<int>& MountableIndexes() { return m; }
        const std::vector<int>& MountableIndexes() const { return m; }

        static constexpr auto Fields();  // listed in GameSaveData.cpp
        using FieldsInSource = void;

    private:
        int i = 0;
        std::vector<int> m;
    };

    template <class T>
    using List = std::vector<std::shared_ptr<T>>;

    LevelSaveData() = default;
    // Chunk 0, an empty chunk name and empty lists.
    explicit LevelSaveData(int levelIndex) : i(levelIndex) {}

    int LevelIndex() const { return i; }
    int CurrentChunk() const { return ci; }
    void SetCurrentChunk(int value) { ci = value; }
    const std::string& CurrentChunkName() const { return cn; }
    void SetCurrentChunkName(std::string value) { cn = std::move(value); }
    List<PickupSaveData>& Pickups() { return p; }
    const List<PickupSaveData>& Pickups() const { return p; }
    List<RefinerySaveData>& Refineries() { return r; }
    const List<RefinerySaveData>& Refineries() const { return r; }
    List<ConstructionSaveData>& Constructions() { return c; }
    const List<ConstructionSaveData>& Constructions() const { return c; }
    List<SpawnerSaveData>& Spawners() { return s; }
    const List<SpawnerSaveData>& Spawners() const { return s; }
    List<MountableSaveData>& Mountables() { return m; }
    const List<MountableSaveData>& Mountables() const { return m; }
    List<MountableSpawnerSaveData>& MountableSpawners() { return ms; }
    const List<MountableSpawnerSaveData>& MountableSpawners() const { return ms; }

    // Pickups (searched first to last).
    std::shared_ptr<PickupSaveData> GetPickupSaveData(int levelElementIndex);
    // Stores the pile: `c` = completed, and one object entry per pickup taken from the last to the
    // first (its `pickupAmount` and the keys of its `toolData` and `resourceData`, empty when
    // absent); writes. A pickup is an object or a pointer to one.
    template <class PickupList>
    void SetPickupData(int levelElementIndex, const PickupList& pickups, bool completed);
    // The same with the object entries already made, in the order given.
    void SetPickupObjects(int levelElementIndex, List<PickupObjectSaveData> objects, bool completed);

    // Refineries (searched last to first).
    std::shared_ptr<RefinerySaveData> GetRefinerySaveData(int levelElementIndex);
    // Appends `count` units of {tier, amount} to the queue; writes only when the record had to be
    // made.
    void EnqueueRefineryProducts(int levelElementIndex, int tier, int amount, int count = 1);
    // Takes the first unit of the queue, stamps the record with the local time and writes; null
    // (and nothing else) when no unit waits.
    std::shared_ptr<RefineryQueueSaveData> DequeueRefineryProducts(int levelElementIndex);

    // Constructions (searched last to first).
    std::shared_ptr<ConstructionSaveData> GetConstructionSaveData(int levelElementIndex);
    // `s` = stage and one resource entry per entry of `resources` in its order: the key and the
    // `currentAmount` of the value (a required-resource record or a pointer to one). Writes when
    // `save`.
    template <class RequiredResources>
    void SetConstructionData(int levelElementIndex, int stage, const RequiredResources& resources, bool save);
    // The same with the resource entries already made.
    void SetConstructionResources(int levelElementIndex, int stage, List<ConstructionResourceData> resources, bool save);
    void UnlockConstruction(int levelElementIndex, bool save);
    void CompleteConstruction(int levelElementIndex, bool save);

    // Pawn spawners (searched last to first).
    std::shared_ptr<SpawnerSaveData> GetSpawnerSaveData(int levelElementIndex);
    void IncreaseSpawnerDeaths(int levelElementIndex);
    void UnlockSpawner(int levelElementIndex);

    // Rafts (searched last to first).
    std::shared_ptr<MountableSaveData> GetMountableSaveData(int mountableIndex);
    void UpdateMountable(int mountableIndex, const engine::Vector3& position, const engine::Quaternion& rotation);
    // Makes the record when missing (and writes), removes it, writes.
    void RemoveMountable(int mountableIndex);
    // The largest raft index, at least 0.
    int GetHighestMountableIndex();

    // Raft spawners (searched last to first).
    std::shared_ptr<MountableSpawnerSaveData> GetMountableSpawnerSaveData(int levelElementIndex);
    // Appends the raft index (also when present already); writes.
    void AddMountableSpawnerMountable(int levelElementIndex, int mountableIndex);
    // Removes the first equal raft index, if any; writes.
    void RemoveMountableSpawnerMountable(int levelElementIndex, int mountableIndex);

    // Chunk: counter plus 1 and the new name; writes.
    void SetChunk(const std::string& name);
    // The loaded level's name while the counter is 0 or less, else the chunk name.
    std::string GetCurrentChunkName();

    // Empty a list; nothing is written.
    void ClearPickups();
    void ClearRefineries();
    void ClearConstructions();
    void ClearSpawners();
    void ClearMountables();
    void ClearMountableSpawners();
    // Counter 0 and an empty name; nothing is written.
    void ResetChunk();

    static constexpr auto Fields();  // listed in GameSaveData.cpp
    using FieldsInSource = void;

private:
    // The key of a data asset (a pointer or a handle), or an empty text when it is absent.
    template <class Data>
    static std::string KeyOf(const Data& data) {
        if (!data) return {};
        return std::string(data->key);
    }
    // An element of a caller's list, whether it is held by value or by pointer.
    template <class Item>
    static const auto& Element(const Item& item) {
        if constexpr (requires { item->pickupAmount; } || requires { item->currentAmount; })
            return *item;
        else
            return item;
    }

    int i = 0;
    int ci = 0;
    std::string cn;
    List<PickupSaveData> p;
    List<RefinerySaveData> r;
    List<ConstructionSaveData> c;
    List<SpawnerSaveData> s;
    List<MountableSaveData> m;
    List<MountableSpawnerSaveData> ms;
};

template <class PickupList>
void Save::GameSaveData::LevelSaveData::SetPickupData(int levelElementIndex, const PickupList& pickups, bool completed) {
    List<PickupObjectSaveData> objects;
    for (auto it = std::rbegin(pickups); it != std::rend(pickups); ++it) {
        const auto& pickup = Element(*it);
        objects.push_back(std::make_shared<PickupObjectSaveData>(pickup.pickupAmount, KeyOf(pickup.toolData), KeyOf(pickup.resourceData)));
    }
    SetPickupObjects(levelElementIndex, std::move(objects), completed);
}

template <class RequiredResources>
void Save::GameSaveData::LevelSaveData::SetConstructionData(int levelElementIndex, int stage, const RequiredResources& resources,
                                                            bool save) {
    List<ConstructionResourceData> entries;
    for (const auto& [type, required] : resources)
        entries.push_back(std::make_shared<ConstructionResourceData>(static_cast<ResourceType>(type), Element(required).currentAmount));
    SetConstructionResources(levelElementIndex, stage, std::move(entries), save);
}

// A run of one unit is written without its count, as queues were before they kept runs.
template <>
struct engine::JsonCodecHook<Save::GameSaveData::LevelSaveData::RefineryQueueSaveData> {
    using Run = Save::GameSaveData::LevelSaveData::RefineryQueueSaveData;
    static void Write(JsonWriter& out, const Run& run) {
        out.BeginObject();
        out.Key("t");
        out.Int(run.Tier());
        out.Key("a");
        out.Int(run.Amount());
        if (run.Count() != 1) {
            out.Key("n");
            out.Int(run.Count());
        }
        out.EndObject();
    }
    static bool Read(const Json& in, Run& run, JsonContext* context) {
        if (!in.is_object()) return false;
        auto take = [&](const char* key, int value, void (Run::*set)(int)) {
            const auto it = in.find(key);
            if (it != in.end() && !it->is_null() && JsonCodec<int>::Read(*it, value, context)) (run.*set)(value);
        };
        take("t", run.Tier(), &Run::SetTier);
        take("a", run.Amount(), &Run::SetAmount);
        take("n", run.Count(), &Run::SetCount);
        return true;
    }
};
