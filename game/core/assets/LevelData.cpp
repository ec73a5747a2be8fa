/*
 * Turns a level choice and its remote texts into the level's run-time description. Initialize
 * copies the identity first, then rebuilds the construction overrides and the disabled gangs from
 * nothing, so a repeated call leaves no entries of the previous level. Each stage text goes
 * through ParseStageRequirements, which resolves resource keys in the catalogue; the catalogue's
 * own Initialize must therefore have run, or no key would be found.
 */
#include "core/assets/LevelData.h"

#include "core/assets/LevelAssetsData.h"
#include "core/remote/RemoteTextFormats.h"
#include "engine/core/Debug.h"

void LevelData::Initialize(int levelIndex, const LevelInfo& levelInfo, LevelType levelType,
                           const std::vector<ConstructionStagesRemoteData>* constructionStageRemoteData,
                           const std::string& disabledGangsRemote, const LevelAssetsData& catalogue) {
    index = levelIndex;
    key = levelInfo.key;
    prefab = levelInfo.prefab;
    type = levelType;
    name = engine::Debug::Format("{0}Level_{1} ({2})", LevelTypeName(levelType), key, levelIndex);

    constructionOverrides.clear();
    // Null means that there is no remote construction data, and the list stays empty.
    if (constructionStageRemoteData) {
        constructionOverrides.reserve(constructionStageRemoteData->size());
        for (const ConstructionStagesRemoteData& remote : *constructionStageRemoteData) {
            ::ConstructionOverrides overrides;
            overrides.elementID = remote.i;
            overrides.initiallyUnlockedStage = remote.u;
            overrides.stageRequirements.reserve(remote.s.size());
            // Each stage text adds one set, even when all its entries are skipped, so a set's
            // position matches the position of its text. The key passed for the warnings was
            // assigned above.
            for (const std::string& stage : remote.s)
                overrides.stageRequirements.push_back(ParseStageRequirements(stage, catalogue, key));
            constructionOverrides.push_back(std::move(overrides));
        }
    }

    disabledGangs.clear();
    // The remote numbers are used directly as Gang values, so renumbering that enum changes which
    // gangs an existing text disables.
    for (const int gang : RemoteTextFormats::ParseGangList(disabledGangsRemote))
        disabledGangs.push_back(static_cast<Gang>(gang));
}

ResourceCollection LevelData::ParseStageRequirements(const std::string& stageText, const LevelAssetsData& catalogue,
                                                     const std::string& levelKey) {
    ResourceCollection requirements;
    for (const RemoteTextFormats::AmountEntry& entry : RemoteTextFormats::ParseAmountList(stageText)) {
        // An entry with neither key nor amount is dropped without a warning.
        if (!entry.hasAmount) {
            if (!entry.key.empty())
                engine::Debug::LogWarningFormat("Remote construction requirements of {0}: entry {1} has no amount; skipped",
                                                levelKey, entry.key);
            continue;
        }
        ResourceData* resource = catalogue.GetResourceData(entry.key);
        if (!resource) {
            engine::Debug::LogWarningFormat(
                "Remote construction requirements of {0}: resource key {1} names no resource; skipped", levelKey, entry.key);
            continue;
        }
        int amount = entry.amount;
        if (!entry.amountIsNumber) {
            engine::Debug::LogWarningFormat(
                "Remote construction requirements of {0}: the amount of {1} is not a number; 0 is used", levelKey, entry.key);
        } else if (amount < 0) {
            // A negative amount does not remove the entry: -5 becomes 0 and the resource stays in
            // the set.
            engine::Debug::LogWarningFormat(
                "Remote construction requirements of {0}: the amount of {1} is negative; 0 is used", levelKey, entry.key);
            amount = 0;
        }
        // Parsed entries are not summed here: the same key with 5 and then 3 gives two
        // requirements, not one of 8.
        requirements.resources.emplace_back(resource, amount);
    }
    return requirements;
}
