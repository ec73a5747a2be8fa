#include "features/economy/ArmorData.h"

#include "engine/assets/TypeRegistry.h"

void ArmorData::Setup(const ArmorStatsData* remoteArmorStats) {
    armorStats = remoteArmorStats ? *remoteArmorStats : GetFallbackArmorStats();
}

QV_TYPE_FIELDS(ArmorData)
