/*
 * Lists the debug profile's serialised members and packs its document texts into one override
 * record. Fields pairs each member with its stored name, and the macro at the end uses that list.
 * Overrides is called by DebugManager as it wakes, and its result becomes the asset manager's
 * document overrides.
 */
#include "core/debug/DebugData.h"

#include "engine/assets/TypeRegistry.h"

// The header declares this with a deduced return type, so it can be used only after this
// definition. That is why the registration macro stands last.
constexpr auto DebugData::Fields() {
    using engine::Field;
    using D = DebugData;
    return engine::FieldList(
        Field("showInteractionRange", &D::showInteractionRange), Field("showVisibilityRange", &D::showVisibilityRange),
        Field("showAttackRange", &D::showAttackRange), Field("showHomeRange", &D::showHomeRange),
        Field("showHomeDistanceMax", &D::showHomeDistanceMax), Field("showGroundCheck", &D::showGroundCheck),
        Field("levelString", &D::levelString), Field("levelNumber", &D::levelNumber),
        Field("debugSaves", &D::debugSaves), Field("remoteLevelJSON", &D::remoteLevelJSON),
        Field("manualLevelJSON", &D::manualLevelJSON), Field("randomLevelJSON", &D::randomLevelJSON),
        Field("environment", &D::environment), Field("environmentSequenceJSON", &D::environmentSequenceJSON),
        Field("constructionRequirementsJSON", &D::constructionRequirementsJSON),
        Field("levelResourcesJSON", &D::levelResourcesJSON), Field("refineriesJSON", &D::refineriesJSON),
        Field("disabledEnemyGangsJson", &D::disabledEnemyGangsJson), Field("pawnsDataJson", &D::pawnsDataJson),
        Field("pawnLootDropsJSON", &D::pawnLootDropsJSON), Field("toolStatsJSON", &D::toolStatsJSON),
        Field("armorStatsJSON", &D::armorStatsJSON));
}

// Copies the twelve document texts as they are, empty ones included. The forced level, the
// environment asset and the save states are no documents and stay out. A new document text needs a
// line here as well as in Fields, or its override never leaves the profile.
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
