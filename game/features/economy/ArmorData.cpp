/*
 * Lists the authored fields of an armor entry by name and picks the stats in force.
 */
#include "features/economy/ArmorData.h"

#include "engine/assets/TypeRegistry.h"

constexpr auto ArmorData::Fields() {
    using engine::Field;
    using A = ArmorData;
    return engine::FieldList(Field("key", &A::key), Field("prefab", &A::prefab), Field("pickup", &A::pickup),
                             Field("type", &A::type), Field("refineryType", &A::refineryType), Field("level", &A::level),
                             Field("sprite", &A::sprite), Field("spriteAsset", &A::spriteAsset),
                             Field("healthBuff", &A::healthBuff));
}

// The remote stats are copied, so the caller's object may go away afterwards. With null, a
// healthBuff of 25 gives stats with hb 25.
void ArmorData::Setup(const ArmorStatsData* remoteArmorStats) {
    armorStats = remoteArmorStats ? *remoteArmorStats : GetFallbackArmorStats();
}

QV_TYPE_FIELDS(ArmorData)
