#pragma once
// The debug profile: a forced level, local texts that replace remote tuning documents, a forced
// environment and ready-made save states. An override takes effect when it is not empty.

#include "core/debug/DebugSave.h"
#include "core/remote/RemoteDocumentOverrides.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "world/level/EnvironmentData.h"

#include <string>
#include <vector>

class DebugData : public engine::DataAsset {
public:
    // Editor-only range drawings; not read by the game.
    bool showInteractionRange = false;
    bool showVisibilityRange = false;
    bool showAttackRange = false;
    bool showHomeRange = false;
    bool showHomeDistanceMax = false;
    bool showGroundCheck = false;
    std::string levelString;
    std::string levelNumber;  // not read by the game
    std::vector<engine::Ref<DebugSave>> debugSaves;
    std::string remoteLevelJSON;
    std::string manualLevelJSON;
    std::string randomLevelJSON;
    engine::Ref<EnvironmentData> environment;
    std::string environmentSequenceJSON;
    std::string constructionRequirementsJSON;
    std::string levelResourcesJSON;
    std::string refineriesJSON;
    std::string disabledEnemyGangsJson;
    std::string pawnsDataJson;
    std::string pawnLootDropsJSON;
    std::string toolStatsJSON;
    std::string armorStatsJSON;

    const std::vector<engine::Ref<DebugSave>>& DebugSaves() const { return debugSaves; }
    // The document overrides as the catalogues read them.
    RemoteDocumentOverrides Overrides() const;

    static constexpr auto Fields();  // listed in DebugData.cpp
    using FieldsInSource = void;
};
