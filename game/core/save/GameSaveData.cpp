/*
 * Ties the game progress to its JSON keys, hands out level and tier records, and upgrades older
 * files. Loading runs the base load, which fills the slot behind ::Save::GameData() through
 * ApplyParsed, then ProcessSaveVersion, then the lookup of the current level. Load, Reset and the
 * migration therefore work on the record in the slot, not on the object they are called on. Level
 * and tier records are shared pointers, so a caller's change to one goes out with the next save.
 * Save stamps the newest version, so the old version has to be examined before the first Save.
 */
#include "core/save/GameSaveData.h"

#include "core/assets/LevelAssetsData.h"
#include "core/save/ItemSaveData.h"
#include "core/save/LevelSaveData.h"
#include "core/save/SaveFile.h"
#include "core/save/SaveServices.h"
#include "features/economy/ResourceData.h"

#include <stdexcept>

// The quoted names are the JSON keys, so changing one makes the value in existing files an unread
// key and leaves the member at its default. The return type is deduced, so each list has to be
// defined before code further down uses it.
constexpr auto Save::GameSaveData::LevelSaveData::PickupObjectSaveData::Fields() {
    using engine::Field;
    using P = PickupObjectSaveData;
    return engine::FieldList(Field("a", &P::a), Field("t", &P::t), Field("r", &P::r));
}

constexpr auto Save::GameSaveData::LevelSaveData::PickupSaveData::Fields() {
    using engine::Field;
    using P = PickupSaveData;
    return engine::FieldList(Field("i", &P::i), Field("c", &P::c), Field("o", &P::o));
}

constexpr auto Save::GameSaveData::LevelSaveData::RefineryQueueSaveData::Fields() {
    using engine::Field;
    using Q = RefineryQueueSaveData;
    return engine::FieldList(Field("t", &Q::t), Field("a", &Q::a), Field("n", &Q::n));
}

constexpr auto Save::GameSaveData::LevelSaveData::RefinerySaveData::Fields() {
    using engine::Field;
    using R = RefinerySaveData;
    return engine::FieldList(Field("i", &R::i), Field("t", &R::t), Field("q", &R::q));
}

constexpr auto Save::GameSaveData::LevelSaveData::ConstructionResourceData::Fields() {
    return engine::FieldList(engine::Field("t", &ConstructionResourceData::t),
                             engine::Field("a", &ConstructionResourceData::a));
}

constexpr auto Save::GameSaveData::LevelSaveData::ConstructionSaveData::Fields() {
    using engine::Field;
    using C = ConstructionSaveData;
    return engine::FieldList(Field("i", &C::i), Field("s", &C::s), Field("u", &C::u), Field("c", &C::c),
                             Field("r", &C::r));
}

constexpr auto Save::GameSaveData::LevelSaveData::SpawnerSaveData::Fields() {
    using engine::Field;
    using S = SpawnerSaveData;
    return engine::FieldList(Field("i", &S::i), Field("d", &S::d), Field("u", &S::u));
}

constexpr auto Save::GameSaveData::LevelSaveData::MountableSaveData::Fields() {
    using engine::Field;
    using M = MountableSaveData;
    return engine::FieldList(Field("i", &M::i), Field("p", &M::p), Field("r", &M::r));
}

constexpr auto Save::GameSaveData::LevelSaveData::MountableSpawnerSaveData::Fields() {
    return engine::FieldList(engine::Field("i", &MountableSpawnerSaveData::i), engine::Field("m", &MountableSpawnerSaveData::m));
}

constexpr auto Save::GameSaveData::LevelSaveData::Fields() {
    using engine::Field;
    using L = LevelSaveData;
    return engine::FieldList(Field("i", &L::i), Field("ci", &L::ci), Field("cn", &L::cn), Field("p", &L::p),
                             Field("r", &L::r), Field("c", &L::c), Field("s", &L::s), Field("m", &L::m),
                             Field("ms", &L::ms));
}

// Here r is the refinery type and t its tier; the older layout stores the same pair under the long
// keys of RefineryTierSaveData.
constexpr auto Save::GameSaveData::RefineryTiersSaveData::Fields() {
    return engine::FieldList(engine::Field("r", &RefineryTiersSaveData::r), engine::Field("t", &RefineryTiersSaveData::t));
}

constexpr auto Save::GameSaveData::PickupObjectSaveData::Fields() {
    using engine::Field;
    using P = PickupObjectSaveData;
    return engine::FieldList(Field("amount", &P::amount), Field("toolKey", &P::toolKey),
                             Field("resourceType", &P::resourceType));
}

constexpr auto Save::GameSaveData::PickupSaveData::Fields() {
    using engine::Field;
    using P = PickupSaveData;
    return engine::FieldList(Field("completed", &P::completed), Field("levelElementIndex", &P::levelElementIndex),
                             Field("pickupObjects", &P::pickupObjects));
}

constexpr auto Save::GameSaveData::RefineryQueueSaveData::Fields() {
    return engine::FieldList(engine::Field("tier", &RefineryQueueSaveData::tier),
                             engine::Field("amount", &RefineryQueueSaveData::amount));
}

constexpr auto Save::GameSaveData::RefinerySaveData::Fields() {
    using engine::Field;
    using R = RefinerySaveData;
    return engine::FieldList(Field("levelElementIndex", &R::levelElementIndex),
                             Field("previousRefinedTime", &R::previousRefinedTime),
                             Field("productQueue", &R::productQueue));
}

constexpr auto Save::GameSaveData::RefineryTierSaveData::Fields() {
    return engine::FieldList(engine::Field("refineryType", &RefineryTierSaveData::refineryType),
                             engine::Field("tierCurrent", &RefineryTierSaveData::tierCurrent));
}

constexpr auto Save::GameSaveData::ConstructionResourceData::Fields() {
    return engine::FieldList(engine::Field("type", &ConstructionResourceData::type),
                             engine::Field("amount", &ConstructionResourceData::amount));
}

constexpr auto Save::GameSaveData::ConstructionSaveData::Fields() {
    using engine::Field;
    using C = ConstructionSaveData;
    return engine::FieldList(Field("levelElementIndex", &C::levelElementIndex), Field("stage", &C::stage),
                             Field("unlocked", &C::unlocked), Field("completed", &C::completed),
                             Field("resources", &C::resources));
}

constexpr auto Save::GameSaveData::Fields() {
    using engine::Field;
    using G = GameSaveData;
    // Both layouts are listed side by side, so refineryTiersData (current) and refineryTiers
    // (older) are separate keys. The cached currentLevelData is left out because it points at an
    // entry of levels and can be looked up again.
    return engine::FieldList(
        Field("saveVersion", &G::saveVersion), Field("showedRateUs", &G::showedRateUs),
        Field("panelToolsExpanded", &G::panelToolsExpanded), Field("panelResourcesExpanded", &G::panelResourcesExpanded),
        Field("currentLevel", &G::currentLevel), Field("previousLevel", &G::previousLevel),
        Field("currentPlanet", &G::currentPlanet), Field("previousPlanet", &G::previousPlanet),
        Field("levels", &G::levels), Field("refineryTiersData", &G::refineryTiersData),
        Field("currentChunk", &G::currentChunk), Field("currentChunkName", &G::currentChunkName),
        Field("pickups", &G::pickups), Field("refineries", &G::refineries), Field("refineryTiers", &G::refineryTiers),
        Field("constructions", &G::constructions));
}

using LevelSaveData = Save::GameSaveData::LevelSaveData;

Save::GameSaveData::GameSaveData() : SaveData(FILE_NAME) {}

std::shared_ptr<LevelSaveData> Save::GameSaveData::CurrentLevelData() {
    // The cached pointer shares its record with the levels list, so edits made through it are part
    // of what gets saved.
    if (!currentLevelData) currentLevelData = GetLevelSaveData(currentLevel);
    return currentLevelData;
}

void Save::GameSaveData::SetLevel(int levelIndex) {
    // Without this return, choosing the current level again would make previousLevel equal to
    // currentLevel and lose the level the player came from.
    if (levelIndex == currentLevel) return;
    // Both numbers are updated before the lookup, because a new record copies its chunk counter
    // from previousLevel. Going from level 2 to an unvisited level 3 sets previousLevel to 2, and
    // level 3 starts with the counter of level 2.
    previousLevel = currentLevel;
    currentLevel = levelIndex;
    currentLevelData = GetLevelSaveData(currentLevel);
    ::Save::ItemData().Save();
    Save();
}

void Save::GameSaveData::SetPlanet(int planetIndex) {
    // There is no check for the same planet, and that matters to GetLevelSaveData. Moving from
    // planet 0 to 1 leaves the two values different, so a new level does not inherit a chunk
    // counter; calling this again with 1 makes both 1, and new levels inherit it.
    previousPlanet = currentPlanet;
    currentPlanet = planetIndex;
    ::Save::ItemData().Save();
    Save();
}

std::shared_ptr<LevelSaveData> Save::GameSaveData::GetLevelSaveData(int levelIndex) {
    // Searches from the front, so the first record wins if two have the same index. Null entries
    // are skipped.
    for (const auto& level : levels)
        if (level && level->LevelIndex() == levelIndex) return level;
    auto made = std::make_shared<LevelSaveData>(levelIndex);
    // A previous level of 0 counts as none. If the previous level has no record in the list, the
    // loop finds nothing and the new record keeps its own initial counter.
    if (previousLevel > 0 && currentPlanet == previousPlanet) {
        for (const auto& level : levels) {
            if (level && level->LevelIndex() == previousLevel) {
                made->SetCurrentChunk(level->CurrentChunk());
                break;
            }
        }
    }
    // Added before Save so that the written text already contains it. The list and the caller then
    // share one object.
    levels.push_back(made);
    Save();
    return made;
}

std::shared_ptr<Save::GameSaveData::RefineryTiersSaveData> Save::GameSaveData::GetRefineryTierSaveData(::RefineryType refineryType) {
    // Searches from the back, so the last record of a type wins. MigrateOlderLayout relies on this
    // when it reverses the older list.
    for (auto it = refineryTiersData.rbegin(); it != refineryTiersData.rend(); ++it)
        if (*it && (*it)->RefineryType() == refineryType) return *it;
    auto made = std::make_shared<RefineryTiersSaveData>(refineryType);
    refineryTiersData.push_back(made);
    Save();
    return made;
}

void Save::GameSaveData::SetRefineryTier(::RefineryType refineryType, int tier) {
    // For a type without a record the lookup adds one with tier 0 and saves, and the Save below
    // follows with the real tier.
    GetRefineryTierSaveData(refineryType)->SetTierCurrent(tier);
    Save();
}

void Save::GameSaveData::IncreaseRefineryTier(::RefineryType refineryType) {
    auto record = GetRefineryTierSaveData(refineryType);
    // A type without a record starts at 0 and so ends at tier 1.
    record->SetTierCurrent(record->TierCurrent() + 1);
    Save();
}

void Save::GameSaveData::ClearRefineryTiers() { refineryTiersData.clear(); }

void Save::GameSaveData::Save() {
    // Stamped before the base class writes, so the text carries the current version. After this
    // line the version the file was loaded with is gone from memory.
    saveVersion = ::Save::GAME_SAVEDATA_SAVE_VERSION;
    SaveData::Save();
}

void Save::GameSaveData::Load() {
    // The migration and the current level's record are made in memory and written once.
    SaveFile::Batch batch;
    SaveData::Load();
    // Taken after the base load, since that puts a new record into the slot.
    GameSaveData& game = ::Save::GameData();
    try {
        game.ProcessSaveVersion();
    } catch (const std::invalid_argument& e) {
        // A version that cannot be read makes the file invalid like any other damage.
        game.RejectFile(game.savePath, e.what());
    }
    // Comes last because the migration can change both currentLevel and levels. It also replaces
    // any pointer cached before the load, which would refer to a record outside the loaded list.
    game.currentLevelData = game.GetLevelSaveData(game.currentLevel);
}

// Replacing the whole record also drops the cached level pointer, so the next CurrentLevelData()
// looks up level 0.
void Save::GameSaveData::Reset() {
    ::Save::SetGameData(GameSaveData());
    ::Save::GameData().Save();
}

void Save::GameSaveData::ApplyParsed(const engine::JsonReadResult& parsed, const engine::Json& document) {
    // Reads into a local record, so a failed read cannot leave the slot half filled.
    GameSaveData record;
    if (!ReadParsed(parsed, document, record)) {
        ::Save::SetGameData(GameSaveData());
        // The slot already holds a default record when this error leaves. The handler in Load does
        // not see it, as it covers only the version migration.
        throw std::runtime_error("Unable to read GameSaveData json");
    }
    ::Save::SetGameData(std::move(record));
}

void Save::GameSaveData::ProcessSaveVersion() {
    GameSaveData& game = ::Save::GameData();
    if (game.saveVersion == ::Save::GAME_SAVEDATA_SAVE_VERSION) return;
    // Computed in memory and written once.
    SaveFile::Batch batch;
    // A missing version counts as "0", which is older than 1.2.0, so such a file is reset.
    if (game.saveVersion.empty()) game.saveVersion = "0";
    const std::vector<int> version = ParseSaveVersion(game.saveVersion);
    // Version "1.1.0" is reset; "1.4.0" with current level 3 is rebuilt from the older fields;
    // "1.6.5" is neither and only gets the new version stamp.
    const bool reset = VersionSmallerThan("1.2.0", version);
    // After a reset the level is 0, so nothing is rebuilt.
    const bool rebuild = !reset && VersionSmallerThan("1.6.0", version) && game.currentLevel > 0;
    // Has to be requested before Reset, which already calls Save; otherwise the copy could be
    // taken of the new content.
    if (reset || rebuild) SaveFile::KeepBeforeNextWrite(game.savePath, SaveFile::BEFORE_MIGRATION);
    if (reset) game.Reset();
    if (rebuild) game.MigrateOlderLayout();
    // Also runs when nothing was changed, so that the new stamp makes the next load return at the
    // first check.
    game.Save();
}

// Unlike Reset, this does not write the default record.
void Save::GameSaveData::DropChangesBeforeLoad() { ::Save::SetGameData(GameSaveData()); }

void Save::GameSaveData::MigrateOlderLayout() {
    // The catalogue may be null. The migration still goes through, but the pickup objects then get
    // empty resource keys.
    const LevelAssetsData* catalogue = SaveServices::LevelAssets();
    // The older layout describes a single level, so just one record is built, for currentLevel.
    auto level = std::make_shared<LevelSaveData>(currentLevel);
    level->SetCurrentChunk(currentChunk);
    level->SetCurrentChunkName(currentChunkName);

    // Each list of the older layout is walked from the back and appended, so it comes out
    // reversed: elements 1, 2, 3 become 3, 2, 1. The nested lists below are turned round in the
    // same way.
    for (auto pickup = pickups.rbegin(); pickup != pickups.rend(); ++pickup) {
        auto record = std::make_shared<LevelSaveData::PickupSaveData>(pickup->levelElementIndex);
        record->SetCompleted(pickup->completed);
        for (auto object = pickup->pickupObjects.rbegin(); object != pickup->pickupObjects.rend(); ++object) {
            // The older file stores the resource as an enum value and the new record as the
            // catalogue's key. A type the catalogue does not know becomes an empty key, while its
            // amount and tool key are kept.
            const ResourceData* resource = catalogue ? catalogue->GetResourceData(object->resourceType) : nullptr;
            record->PickupObjects().push_back(
                std::make_shared<LevelSaveData::PickupObjectSaveData>(object->amount, object->toolKey, resource ? resource->key : std::string()));
        }
        level->Pickups().push_back(std::move(record));
    }
    for (auto refinery = refineries.rbegin(); refinery != refineries.rend(); ++refinery) {
        auto record = std::make_shared<LevelSaveData::RefinerySaveData>(refinery->levelElementIndex);
        // The time is copied as it stands, so refining is counted from the same moment as before
        // the migration.
        record->SetPreviousRefinedTime(refinery->previousRefinedTime);
        for (auto entry = refinery->productQueue.rbegin(); entry != refinery->productQueue.rend(); ++entry)
            record->ProductQueue().push_back(std::make_shared<LevelSaveData::RefineryQueueSaveData>(entry->tier, entry->amount));
        level->Refineries().push_back(std::move(record));
    }
    for (auto construction = constructions.rbegin(); construction != constructions.rend(); ++construction) {
        auto record = std::make_shared<LevelSaveData::ConstructionSaveData>(construction->levelElementIndex);
        // Stage and both flags are copied separately; none is worked out from the others or from
        // the resources.
        record->SetStage(construction->stage);
        record->SetUnlocked(construction->unlocked);
        record->SetCompleted(construction->completed);
        for (auto resource = construction->resources.rbegin(); resource != construction->resources.rend(); ++resource)
            record->Resources().push_back(std::make_shared<LevelSaveData::ConstructionResourceData>(resource->type, resource->amount));
        level->Constructions().push_back(std::move(record));
    }
    // The current level now has a record in the list, so the lookup at the end of Load does not
    // create a blank one. Records already in levels stay.
    levels.push_back(std::move(level));

    std::vector<std::shared_ptr<RefineryTiersSaveData>> tiers;
    // Reversing decides which duplicate counts: older entries of one type with tiers 1 and then 3
    // become 3 and then 1, and the search from the back returns 1.
    for (auto tier = refineryTiers.rbegin(); tier != refineryTiers.rend(); ++tier)
        tiers.push_back(std::make_shared<RefineryTiersSaveData>(tier->refineryType, tier->tierCurrent));
    // Replaces the current tier list instead of adding to it. The older fields keep their values
    // and are written out again with the rest.
    refineryTiersData = std::move(tiers);
}

std::string Save::GameSaveData::ToText() const { return engine::ToJson(*this); }

int Save::GameSaveData::WriteRank() const { return SaveFile::RANK_GAME; }

// Follows the key lists above through each nested record. An object with type, amount and one
// unlisted key has three keys but two known ones, so it is reported as having an unread key.
FieldCheck Save::GameSaveData::CheckFieldsIn(const engine::Json& document) const { return CheckFields<GameSaveData>(document); }
