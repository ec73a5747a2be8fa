#pragma once
// The description of the chosen level, made at run time at every level choice
// (engine::DataAsset::CreateInstance): index, key, template, the source that chose it, the remote
// overrides of its constructions and the gangs not spawned in it.

#include "core/LevelInfo.h"
#include "core/LevelType.h"
#include "core/remote/PlanetData.h"
#include "engine/assets/DataAsset.h"
#include "features/economy/ConstructionOverrides.h"
#include "world/pawns/Gang.h"

#include <string>
#include <vector>

class LevelAssetsData;

class LevelData : public engine::DataAsset {
public:
    LevelData() = default;

    int Index() const { return index; }
    const std::string& Key() const { return key; }
    const std::string& Prefab() const { return prefab; }
    LevelType Type() const { return type; }
    const std::vector<::ConstructionOverrides>& ConstructionOverrides() const { return constructionOverrides; }
    const std::vector<Gang>& DisabledGangs() const { return disabledGangs; }
    void SetDisabledGangs(std::vector<Gang> gangs) { disabledGangs = std::move(gangs); }

    // Fills the description and names the object "<Type>Level_<key> (<index>)". Stage texts are
    // amount lists of resource keys looked up in `catalogue`; entries whose key names no resource,
    // or without an amount, are skipped with a warning, and an amount that is not a number (or is
    // negative) counts as 0. The disabled gangs are the integer parts of the gang list.
    void Initialize(int levelIndex, const LevelInfo& levelInfo, LevelType levelType,
                    const std::vector<ConstructionStagesRemoteData>* constructionStageRemoteData,
                    const std::string& disabledGangsRemote, const LevelAssetsData& catalogue);

    // One requirement set of a stage text.
    static ResourceCollection ParseStageRequirements(const std::string& stageText, const LevelAssetsData& catalogue,
                                                     const std::string& levelKey = {});

private:
    int index = 0;
    std::string key;
    std::string prefab;
    LevelType type = LevelType::Debug;
    std::vector<::ConstructionOverrides> constructionOverrides;
    std::vector<Gang> disabledGangs;
};
