#include "core/debug/DebugData.h"

#include "engine/assets/TypeRegistry.h"

RemoteDocumentOverrides DebugData::Overrides() const {
    RemoteDocumentOverrides o;
    o.remoteLevelJSON = remoteLevelJSON;
    o.manualLevelJSON = manualLevelJSON;
    o.randomLevelJSON = randomLevelJSON;
    o.constructionRequirementsJSON = constructionRequirementsJSON;
    o.disabledEnemyGangsJson = disabledEnemyGangsJson;
    o.levelResourcesJSON = levelResourcesJSON;
    o.pawnsDataJson = pawnsDataJson;
    o.pawnLootDropsJSON = pawnLootDropsJSON;
    o.refineriesJSON = refineriesJSON;
    o.toolStatsJSON = toolStatsJSON;
    o.armorStatsJSON = armorStatsJSON;
    o.environmentSequenceJSON = environmentSequenceJSON;
    return o;
}

QV_TYPE_FIELDS(DebugData)
