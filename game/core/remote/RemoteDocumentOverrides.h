#pragma once
// The debug profile's override texts of the remote tuning documents, named as its fields. A
// non-empty text is read instead of the remote value (RemoteDocument::Text).

#include <string>

struct RemoteDocumentOverrides {
    std::string remoteLevelJSON;               // progressionRemoteLevels
    std::string manualLevelJSON;               // progressionManualLevels
    std::string randomLevelJSON;               // progressionRandomLevels
    std::string constructionRequirementsJSON;  // planetConstructionRequirements
    std::string disabledEnemyGangsJson;        // remoteDisabledGangs
    std::string levelResourcesJSON;            // remoteResources
    std::string pawnsDataJson;                 // remotePawnsData
    std::string pawnLootDropsJSON;             // remotePawnLootDrops
    std::string refineriesJSON;                // remoteRefineries
    std::string toolStatsJSON;                 // remoteToolStatsData
    std::string armorStatsJSON;                // remoteArmorStatsData
    std::string environmentSequenceJSON;       // environmentSequence
};
