/*
 * Chooses the stats a tool uses, either the remote record or one built from the asset's own
 * values, and lists the authored fields for the type registry. The choice is all or nothing: a
 * remote record replaces the fallback stats as a whole, with no merging per field.
 */
#include "features/economy/ToolData.h"

#include "engine/assets/TypeRegistry.h"

constexpr auto ToolData::Fields() {
    using engine::Field;
    using T = ToolData;
    return engine::FieldList(Field("key", &T::key), Field("prefab", &T::prefab), Field("pickup", &T::pickup),
                             Field("type", &T::type), Field("refineryType", &T::refineryType), Field("hand", &T::hand),
                             Field("level", &T::level), Field("actionAnimationId", &T::actionAnimationId),
                             Field("sprite", &T::sprite), Field("spriteAsset", &T::spriteAsset),
                             Field("cooldown", &T::cooldown), Field("holsterDelay", &T::holsterDelay),
                             Field("damage", &T::damage), Field("knockbackUp", &T::knockbackUp),
                             Field("knockbackBack", &T::knockbackBack), Field("healthBuff", &T::healthBuff));
}

void ToolData::Setup(const ToolStatsData* remoteToolStats) {
    // The remote record is copied, so the pointer need not outlive this call.
    toolStats = remoteToolStats ? *remoteToolStats : GetFallbackToolStats();
}

ToolStatsData ToolData::GetFallbackToolStats() const {
    return ToolStatsData(cooldown, holsterDelay, damage, knockbackUp, knockbackBack, healthBuff);
}

QV_TYPE_FIELDS(ToolData)
