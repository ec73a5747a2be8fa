/*
 * Turns a level index into level data and then into a live level in the scene. Initialize has to
 * run first, because it fills the optional lists that the lookups read. GetLevelData tries the
 * debug, manual and random choosers in that order, then attaches the construction stages and gangs
 * stored under the chosen key. LoadLevelSequence loads the template, instantiates and initialises
 * it, waits for the prop skins and calls Setup. The result arrives through the callback, with null
 * when no level could be made.
 */
#include "core/LevelManager.h"

#include "engine/assets/TypeRegistry.h"

#include "core/assets/AssetManager.h"
#include "core/debug/DebugManager.h"
#include "core/remote/RemoteDocument.h"
#include "core/remote/RemoteTextFormats.h"
#include "core/remote/Remotes.h"
#include "core/save/Save.h"
#include "engine/core/Debug.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Random.h"
#include "foundation/CollectionExt.h"
#include "foundation/SingleInstance.h"
#include "world/level/EnvironmentManager.h"

#include <cmath>

namespace {


// Gives the static choosers null for a document that was never parsed, which they log as an error,
// as opposed to an empty list, which simply matches nothing.
template <class T>
const T* Ptr(const std::optional<T>& value) {
    return value ? &*value : nullptr;
}

// The catalogue that names the resources of construction overrides (an empty one without it).
const LevelAssetsData& Catalogue() {
    if (AssetManager* manager = AssetManager::I())
        if (const LevelAssetsData* data = manager->LevelAssetsData()) return *data;
    // Static, so the returned reference stays valid after the call.
    static const LevelAssetsData empty;
    return empty;
}

// Parses one document into `field` when it gives its root array; otherwise the field keeps its value.
template <class Root, class Entry>
void ParseInto(const std::string& overrideText, const std::string& remoteText, const char* key,
               std::vector<Entry> Root::*array, std::optional<std::vector<Entry>>& field) {
    auto parsed = RemoteDocument::Parse<Root>(RemoteDocument::Text(overrideText, remoteText), key);
    if (parsed.hasArray) field = std::move(parsed.root.*array);
}

}  // namespace

LevelManager* LevelManager::I() { return SingleInstance<LevelManager>::Get(); }

void LevelManager::Awake() {
    if (!SingleInstance<LevelManager>::Claim(this)) return;
}


// Each document is handled on its own, so one without its root array leaves the other four
// unaffected.
void LevelManager::Initialize() {
    const TesmonGameConfig& config = Remotes::Config();
    // Replaces a missing profile so that the reads below need no null check; it has to outlive
    // them because profile may point to it.
    DebugData none;
    const DebugData* profile = DebugManager::Profile();
    if (!profile) profile = &none;
    // The leading :: picks the global document type, since inside this class the plain name
    // RemoteLevels means the accessor. The next two calls need it for the same reason.
    ParseInto(profile->remoteLevelJSON, config.progressionRemoteLevels, "progressionRemoteLevels",
              &::RemoteLevels::remoteLevels, remoteLevels);
    ParseInto(profile->manualLevelJSON, config.progressionManualLevels, "progressionManualLevels",
              &::ManualLevels::manualLevels, manualLevels);
    ParseInto(profile->randomLevelJSON, config.progressionRandomLevels, "progressionRandomLevels",
              &::RandomLevels::randomLevels, randomLevels);
    ParseInto(profile->constructionRequirementsJSON, config.planetConstructionRequirements,
              "planetConstructionRequirements", &PlanetData::planetConstructionRequirements,
              remoteLevelConstructionsData);
    ParseInto(profile->disabledEnemyGangsJson, config.remoteDisabledGangs, "remoteDisabledGangs",
              &DisabledGangData::remoteDisabledGangs, remoteDisabledGangsData);
}

// When no chooser succeeds, the object is returned without Initialize having been called on it,
// rather than as null. A manual entry whose key is not in the remote list also counts as no match,
// so the random groups are tried next.
LevelData* LevelManager::GetLevelData(int levelIndex) {
    auto* levelData = engine::DataAsset::CreateInstance<LevelData>();
    LevelInfo info;
    LevelType type = LevelType::Debug;
    const DebugData* profile = DebugManager::Profile();
    const std::string debugLevel = profile ? profile->levelString : std::string();
    if (GetDebugLevel(debugLevel, Ptr(remoteLevels), info)) {
        type = LevelType::Debug;
    } else if (GetManualLevel(levelIndex, Ptr(manualLevels), Ptr(remoteLevels), info)) {
        type = LevelType::Manual;
    } else if (GetRandomLevel(levelIndex, Ptr(randomLevels), Ptr(remoteLevels), info)) {
        type = LevelType::Random;
    } else {
        return levelData;
    }
    levelData->Initialize(levelIndex, info, type, GetConstructionStagesRemoteData(info.key), GetLevelGangRemote(info.key),
                          Catalogue());
    return levelData;
}

// Only the text before the first ';' counts, and it serves as both key and template name: "Moon;x"
// gives key "Moon" and prefab "Moon". The remote list is not consulted.
bool LevelManager::GetDebugLevel(const std::string& debugLevel, const std::vector<RemoteLevel>*, LevelInfo& levelInfo) {
    if (debugLevel.empty()) {
        levelInfo = LevelInfo();
        return false;
    }
    const std::string key(RemoteTextFormats::Split(debugLevel, ';').front());
    levelInfo = LevelInfo(key, key);
    return true;
}

bool LevelManager::GetManualLevel(int levelIndex, const std::vector<ManualLevel>* manualLevels,
                                  const std::vector<RemoteLevel>* remoteLevels, LevelInfo& levelInfo) {
    if (!manualLevels) {
        engine::Debug::LogError("Manual Level data is null", I());
        return false;
    }
    // Entries count levels from 1 while the index starts at 0, so index 0 looks for n == 1. The
    // first entry with that number decides, even if its key is then not found.
    for (const ManualLevel& entry : *manualLevels)
        if (entry.n == levelIndex + 1) return GetRemoteLevel(entry.k, remoteLevels, levelInfo);
    return false;
}

// Weights are the number of consecutive levels a group covers in one cycle. With weights 3 and 2
// the total is 5; index 9 gives rem 4 and cycle 1, so it falls in the second group (start 3, end
// 5), with seed 10 and position 1 in the shuffled keys.
bool LevelManager::GetRandomLevel(int levelIndex, const std::vector<RandomLevel>* randomLevels,
                                  const std::vector<RemoteLevel>* remoteLevels, LevelInfo& levelInfo) {
    if (!randomLevels) {
        engine::Debug::LogError("Random Level data is null", I());
        return false;
    }
    if (randomLevels->empty()) return false;
    long long total = 0;
    for (const RandomLevel& group : *randomLevels) total += group.r;
    // Must come before the remainder below, which would divide by zero for a total of 0.
    if (total <= 0) {
        engine::Debug::LogErrorFormat("Random Level weights add up to {0}; no random level", total);
        return false;
    }
    const long long rem = levelIndex % total;
    const auto cycle = static_cast<long long>(std::floor(static_cast<float>(levelIndex) / static_cast<float>(total)));
    long long start = 0;
    for (const RandomLevel& group : *randomLevels) {
        const long long end = start + group.r;
        if (rem < end) {
            std::vector<std::string> keys;
            for (std::string_view part : RemoteTextFormats::Split(group.k, ';')) keys.emplace_back(part);
            // The seed depends on the group's end and the cycle, not on the index itself. All
            // levels of one group in one cycle therefore see the same shuffled order and step
            // through it, and the next cycle gets a different seed.
            engine::Random::InitState(static_cast<int>(end + cycle * total));
            CollectionExt::Shuffle(keys);
            const auto count = static_cast<long long>(keys.size());
            // Wraps around when a group's weight exceeds its number of keys, and the added count
            // keeps the position from going negative.
            const long long at = ((rem - start) % count + count) % count;
            return GetRemoteLevel(keys[static_cast<std::size_t>(at)], remoteLevels, levelInfo);
        }
        start = end;
    }
    return false;
}

bool LevelManager::GetRemoteLevel(const std::string& levelKey, const std::vector<RemoteLevel>* remoteLevels,
                                  LevelInfo& levelInfo) {
    if (!remoteLevels) {
        engine::Debug::LogError("Remote Level data is null", I());
        return false;
    }
    for (const RemoteLevel& level : *remoteLevels)
        if (level.k == levelKey) {
            levelInfo = LevelInfo(level);
            return true;
        }
    return false;
}

// The pointer refers into the manager's own list, so it must not be kept across another
// Initialize. Null means no document or no entry for the key.
const std::vector<ConstructionStagesRemoteData>* LevelManager::GetConstructionStagesRemoteData(
    const std::string& planetKey) const {
    if (!remoteLevelConstructionsData) return nullptr;
    for (const LevelConstructionsRemoteData& entry : *remoteLevelConstructionsData)
        if (entry.k == planetKey) return &entry.d;
    return nullptr;
}

// An empty string covers both a missing document and a key without an entry.
std::string LevelManager::GetLevelGangRemote(const std::string& planetKey) const {
    if (!remoteDisabledGangsData) return {};
    for (const RemoteDisabledGangs& entry : *remoteDisabledGangsData)
        if (entry.k == planetKey) return entry.g;
    return {};
}

engine::Routine LevelManager::LoadLevel(LevelData* levelData, bool activate, LevelCallback onLevelLoaded) {
    return LoadLevelSequence(engine::Ref<LevelManager>(this), levelData, activate, std::move(onLevelLoaded));
}

// The level is chosen here, at the call, and not when the routine later runs.
engine::Routine LevelManager::LoadLevel(int levelIndex, bool activate, LevelCallback onLevelLoaded) {
    return LoadLevelSequence(engine::Ref<LevelManager>(this), GetLevelData(levelIndex), activate, std::move(onLevelLoaded));
}

// Static with a Ref to the manager, so that after each wait it can tell whether the manager still
// exists.
engine::Routine LevelManager::LoadLevelSequence(engine::Ref<LevelManager> self, LevelData* levelData, bool activate,
                                                LevelCallback onLevelLoaded) {
    auto done = [&onLevelLoaded](Level* level) {
        if (onLevelLoaded) onLevelLoaded(level);
    };
    if (!levelData || levelData->Key().empty() || levelData->Prefab().empty()) {
        done(nullptr);
        co_return;
    }
    // A prefab named "Desert" is looked up as "DesertLevel".
    const std::string address = levelData->Prefab() + "Level";
    const auto location = AssetManager::AssetAddressToLocation(address, false);
    if (!location) {
        done(nullptr);
        co_return;
    }
    // Shared ownership keeps the slot alive for the load callback even if this routine is gone by
    // the time it is called.
    auto template_ = std::make_shared<engine::Ref<Level>>();
    // Named before awaiting: GCC 12 may destroy a temporary of a co_await expression twice.
    AssetManager::Callback<Level> keepTemplate = [template_](Level* loaded) { *template_ = loaded; };
    engine::Routine load = AssetManager::LoadAssetAsync<Level>(location, std::move(keepTemplate));
    co_await std::move(load);
    // The manager went away during the load, so the routine ends here without calling the
    // callback.
    if (!self) co_return;
    if (!*template_) {
        engine::Debug::LogErrorFormat("The level template {0} did not load or has no level", address);
        done(nullptr);
        co_return;
    }
    engine::GameObject* made = engine::Instantiate((*template_)->gameObject());
    Level* level = made ? made->GetComponent<Level>() : nullptr;
    if (!level) {
        done(nullptr);
        co_return;
    }
    // CurrentLevel() names the new level from here on, before its prop skins are loaded and before
    // Setup has run.
    if (activate) {
        self->previousLevel = self->currentLevel;
        self->currentLevel = level;
    }
    level->Initialize(Save::GameData().currentLevel, levelData, activate);
    // The raw pointer may dangle after the wait below, so the level is reached through this Ref
    // from then on.
    engine::Ref<Level> levelRef(level);
    if (EnvironmentManager* environment = EnvironmentManager::I()) {
        engine::Routine propSkins = environment->LoadLevelPropSkins(levelRef, true);
        co_await std::move(propSkins);
    }
    if (!self || !levelRef) {
        done(nullptr);
        co_return;
    }
    // The previous level's skins are released only after the new level's have been loaded.
    if (Level* previous = self->previousLevel.Get())
        if (EnvironmentManager* environment = EnvironmentManager::I()) environment->UnloadLevelPropSkins(previous);
    levelRef->Setup();
    done(levelRef.Get());
}

QV_TYPE_FIELDS(LevelManager)
