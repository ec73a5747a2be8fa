#pragma once
// The game progress record, saved in "/SaveData.json": the current and previous level and planet,
// one level record per level visited, the tier of every refinery type, a few interface flags,
// and the fields of an older file layout (still written; read only when migrating a file older
// than 1.6.0). `CurrentLevelData()` is the record of the level being played; every level
// operation acts on it.

#include "core/save/Save.h"
#include "core/save/SaveData.h"
#include "core/save/SharedRecordList.h"
#include "engine/io/RecordField.h"
#include "features/economy/RefineryType.h"
#include "features/economy/ResourceType.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Save::GameSaveData : public Save::SaveData {
public:
    class LevelSaveData;  // LevelSaveData.h

    // The global tier of one refinery type.
    class RefineryTiersSaveData {
    public:
        RefineryTiersSaveData() = default;
        explicit RefineryTiersSaveData(::RefineryType refineryType, int tier = 0) : r(refineryType), t(tier) {}

        ::RefineryType RefineryType() const { return r; }
        void SetRefineryType(::RefineryType value) { r = value; }
        int TierCurrent() const { return t; }
        void SetTierCurrent(int value) { t = value; }

        static constexpr auto Fields();  // listed in GameSaveData.cpp
        using FieldsInSource = void;

    private:
        ::RefineryType r = ::RefineryType::None;
        int t = 0;
    };

    // The records of the older layout, kept as they were.
    struct PickupObjectSaveData {
        int amount = 0;
        std::string toolKey;
        ResourceType resourceType = ResourceType::None;
        static constexpr auto Fields();  // listed in GameSaveData.cpp
        using FieldsInSource = void;
    };
    struct PickupSaveData {
        bool completed = false;
        int levelElementIndex = 0;
        std::vector<PickupObjectSaveData> pickupObjects;
        static constexpr auto Fields();  // listed in GameSaveData.cpp
        using FieldsInSource = void;
    };
    struct RefineryQueueSaveData {
        int tier = 0;
        int amount = 0;
        static constexpr auto Fields();  // listed in GameSaveData.cpp
        using FieldsInSource = void;
    };
    struct RefinerySaveData {
        int levelElementIndex = 0;
        std::int64_t previousRefinedTime = 0;
        std::vector<RefineryQueueSaveData> productQueue;
        static constexpr auto Fields();  // listed in GameSaveData.cpp
        using FieldsInSource = void;
    };
    struct RefineryTierSaveData {
        ::RefineryType refineryType = ::RefineryType::None;
        int tierCurrent = 0;
        static constexpr auto Fields();  // listed in GameSaveData.cpp
        using FieldsInSource = void;
    };
    struct ConstructionResourceData {
        ResourceType type = ResourceType::None;
        int amount = 0;
        static constexpr auto Fields();  // listed in GameSaveData.cpp
        using FieldsInSource = void;
    };
    struct ConstructionSaveData {
        int levelElementIndex = 0;
        int stage = 0;
        bool unlocked = false;
        bool completed = false;
        std::vector<ConstructionResourceData> resources;
        static constexpr auto Fields();  // listed in GameSaveData.cpp
        using FieldsInSource = void;
    };

    static constexpr std::string_view FILE_NAME = "/SaveData.json";

    std::string saveVersion;  // empty when absent; "1.7.3" after every write
    bool showedRateUs = false;
    bool panelToolsExpanded = true;
    bool panelResourcesExpanded = true;
    int currentLevel = 0;
    int previousLevel = 0;
    int currentPlanet = 0;
    int previousPlanet = 0;
    std::vector<std::shared_ptr<LevelSaveData>> levels;
    std::vector<std::shared_ptr<RefineryTiersSaveData>> refineryTiersData;
    // The older layout.
    int currentChunk = 0;
    std::string currentChunkName;
    std::vector<PickupSaveData> pickups;
    std::vector<RefinerySaveData> refineries;
    std::vector<RefineryTierSaveData> refineryTiers;
    std::vector<ConstructionSaveData> constructions;

    GameSaveData();

    // The record of the level being played, never null: set by Load and SetLevel (and, should an
    // operation come before them, made for `currentLevel` then, in memory only: nothing is written
    // before Load, which replaces the record).
    std::shared_ptr<LevelSaveData> CurrentLevelData();

    // Moves to another level (nothing when it is the current one); writes the item file, then the
    // game file.
    void SetLevel(int levelIndex);
    // Moves to a planet (also the current one); writes the item file, then the game file.
    void SetPlanet(int planetIndex);
    // The level's record, made (and the file written) when missing; a new record on the same
    // planet starts from the chunk counter of the previous level.
    std::shared_ptr<LevelSaveData> GetLevelSaveData(int levelIndex);

    // The type's tier record, made with tier 0 (and the file written) when missing.
    std::shared_ptr<RefineryTiersSaveData> GetRefineryTierSaveData(::RefineryType refineryType);
    void SetRefineryTier(::RefineryType refineryType, int tier);
    void IncreaseRefineryTier(::RefineryType refineryType);
    // Empties the tier records; nothing is written.
    void ClearRefineryTiers();

    bool RateUsAvailable() const { return !showedRateUs; }

    // Stamps the version, then writes.
    void Save() override;
    // The base load, the version migration, then the current level's record.
    void Load() override;
    // A default record replaces the slot's content and is written.
    void Reset() override;
    // Migrates the record in the slot from the version it was saved with, in memory, then writes it
    // once (nothing when it is already "1.7.3"); a file that the migration resets or rebuilds is
    // copied aside first ("<file>.before-migration-<time>"). Throws std::invalid_argument("Invalid Save Version, cannot
    // parse") for a version that is not dotted integers.
    void ProcessSaveVersion();

    static constexpr auto Fields();  // listed in GameSaveData.cpp
    using FieldsInSource = void;

protected:
    std::string ToText() const override;
    int WriteRank() const override;
    void ApplyParsed(const engine::JsonReadResult& parsed, const engine::Json& document) override;
    FieldCheck CheckFieldsIn(const engine::Json& document) const override;
    void DropChangesBeforeLoad() override;

private:
    // Builds the current level's record from the older layout's fields.
    void MigrateOlderLayout();

    std::shared_ptr<LevelSaveData> currentLevelData;  // not saved
};

#include "core/save/LevelSaveData.h"
