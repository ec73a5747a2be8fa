#include "core/save/GameSaveData.h"

#include "core/assets/LevelAssetsData.h"
#include "core/save/ItemSaveData.h"
#include "core/save/LevelSaveData.h"
#include "core/save/SaveFile.h"
#include "core/save/SaveServices.h"
#include "features/economy/ResourceData.h"

#include <stdexcept>

using LevelSaveData = Save::GameSaveData::LevelSaveData;

Save::GameSaveData::GameSaveData() : SaveData(FILE_NAME) {}

std::shared_ptr<LevelSaveData> Save::GameSaveData::CurrentLevelData() {
    if (!currentLevelData) currentLevelData = GetLevelSaveData(currentLevel);
    return currentLevelData;
}

void Save::GameSaveData::SetLevel(int levelIndex) {
    if (levelIndex == currentLevel) return;
    previousLevel = currentLevel;
    currentLevel = levelIndex;
    currentLevelData = GetLevelSaveData(currentLevel);
    ::Save::ItemData().Save();
    Save();
}

void Save::GameSaveData::SetPlanet(int planetIndex) {
    previousPlanet = currentPlanet;
    currentPlanet = planetIndex;
    ::Save::ItemData().Save();
    Save();
}

std::shared_ptr<LevelSaveData> Save::GameSaveData::GetLevelSaveData(int levelIndex) {
    for (const auto& level : levels)
        if (level && level->LevelIndex() == levelIndex) return level;
    auto made = std::make_shared<LevelSaveData>(levelIndex);
    if (previousLevel > 0 && currentPlanet == previousPlanet) {
        for (const auto& level : levels) {
            if (level && level->LevelIndex() == previousLevel) {
                made->SetCurrentChunk(level->CurrentChunk());
                break;
            }
        }
    }
    levels.push_back(made);
    Save();
    return made;
}

std::shared_ptr<Save::GameSaveData::RefineryTiersSaveData> Save::GameSaveData::GetRefineryTierSaveData(::RefineryType refineryType) {
    for (auto it = refineryTiersData.rbegin(); it != refineryTiersData.rend(); ++it)
        if (*it && (*it)->RefineryType() == refineryType) return *it;
    auto made = std::make_shared<RefineryTiersSaveData>(refineryType);
    refineryTiersData.push_back(made);
    Save();
    return made;
}

void Save::GameSaveData::SetRefineryTier(::RefineryType refineryType, int tier) {
    GetRefineryTierSaveData(refineryType)->SetTierCurrent(tier);
    Save();
}

void Save::GameSaveData::IncreaseRefineryTier(::RefineryType refineryType) {
    auto record = GetRefineryTierSaveData(refineryType);
    record->SetTierCurrent(record->TierCurrent() + 1);
    Save();
}

void Save::GameSaveData::ClearRefineryTiers() { refineryTiersData.clear(); }

void Save::GameSaveData::Save() {
    saveVersion = ::Save::GAME_SAVEDATA_SAVE_VERSION;
    SaveData::Save();
}

void Save::GameSaveData::Load() {
    // The migration and the current level's record are made in memory and written once.
    SaveFile::Batch batch;
    SaveData::Load();
    GameSaveData& game = ::Save::GameData();
    try {
        game.ProcessSaveVersion();
    } catch (const std::invalid_argument& e) {
        // A version that cannot be read makes the file invalid like any other damage.
        game.RejectFile(game.savePath, e.what());
    }
    game.currentLevelData = game.GetLevelSaveData(game.currentLevel);
}

void Save::GameSaveData::Reset() {
    ::Save::SetGameData(GameSaveData());
    ::Save::GameData().Save();
}

void Save::GameSaveData::ApplyParsed(const engine::JsonReadResult& parsed, const engine::Json& document) {
    GameSaveData record;
    if (!ReadParsed(parsed, document, record)) {
        ::Save::SetGameData(GameSaveData());
        throw std::runtime_error("Unable to read GameSaveData json");
    }
    ::Save::SetGameData(std::move(record));
}

void Save::GameSaveData::ProcessSaveVersion() {
    GameSaveData& game = ::Save::GameData();
    if (game.saveVersion == ::Save::GAME_SAVEDATA_SAVE_VERSION) return;
    // Computed in memory and written once.
    SaveFile::Batch batch;
    if (game.saveVersion.empty()) game.saveVersion = "0";
    const std::vector<int> version = ParseSaveVersion(game.saveVersion);
    const bool reset = VersionSmallerThan("1.2.0", version);
    // After a reset the level is 0, so nothing is rebuilt.
    const bool rebuild = !reset && VersionSmallerThan("1.6.0", version) && game.currentLevel > 0;
    if (reset || rebuild) SaveFile::KeepBeforeNextWrite(game.savePath, SaveFile::BEFORE_MIGRATION);
    if (reset) game.Reset();
    if (rebuild) game.MigrateOlderLayout();
    game.Save();
}

void Save::GameSaveData::DropChangesBeforeLoad() { ::Save::SetGameData(GameSaveData()); }

void Save::GameSaveData::MigrateOlderLayout() {
    const LevelAssetsData* catalogue = SaveServices::LevelAssets();
    auto level = std::make_shared<LevelSaveData>(currentLevel);
    level->SetCurrentChunk(currentChunk);
    level->SetCurrentChunkName(currentChunkName);

    for (auto pickup = pickups.rbegin(); pickup != pickups.rend(); ++pickup) {
        auto record = std::make_shared<LevelSaveData::PickupSaveData>(pickup->levelElementIndex);
        record->SetCompleted(pickup->completed);
        for (auto object = pickup->pickupObjects.rbegin(); object != pickup->pickupObjects.rend(); ++object) {
            const ResourceData* resource = catalogue ? catalogue->GetResourceData(object->resourceType) : nullptr;
            record->PickupObjects().push_back(
                std::make_shared<LevelSaveData::PickupObjectSaveData>(object->amount, object->toolKey, resource ? resource->key : std::string()));
        }
        level->Pickups().push_back(std::move(record));
    }
    for (auto refinery = refineries.rbegin(); refinery != refineries.rend(); ++refinery) {
        auto record = std::make_shared<LevelSaveData::RefinerySaveData>(refinery->levelElementIndex);
        record->SetPreviousRefinedTime(refinery->previousRefinedTime);
        for (auto entry = refinery->productQueue.rbegin(); entry != refinery->productQueue.rend(); ++entry)
            record->ProductQueue().push_back(std::make_shared<LevelSaveData::RefineryQueueSaveData>(entry->tier, entry->amount));
        level->Refineries().push_back(std::move(record));
    }
    for (auto construction = constructions.rbegin(); construction != constructions.rend(); ++construction) {
        auto record = std::make_shared<LevelSaveData::ConstructionSaveData>(construction->levelElementIndex);
        record->SetStage(construction->stage);
        record->SetUnlocked(construction->unlocked);
        record->SetCompleted(construction->completed);
        for (auto resource = construction->resources.rbegin(); resource != construction->resources.rend(); ++resource)
            record->Resources().push_back(std::make_shared<LevelSaveData::ConstructionResourceData>(resource->type, resource->amount));
        level->Constructions().push_back(std::move(record));
    }
    levels.push_back(std::move(level));

    std::vector<std::shared_ptr<RefineryTiersSaveData>> tiers;
    for (auto tier = refineryTiers.rbegin(); tier != refineryTiers.rend(); ++tier)
        tiers.push_back(std::make_shared<RefineryTiersSaveData>(tier->refineryType, tier->tierCurrent));
    refineryTiersData = std::move(tiers);
}

std::string Save::GameSaveData::ToText() const { return engine::ToJson(*this); }

int Save::GameSaveData::WriteRank() const { return SaveFile::RANK_GAME; }

FieldCheck Save::GameSaveData::CheckFieldsIn(const engine::Json& document) const { return CheckFields<GameSaveData>(document); }
