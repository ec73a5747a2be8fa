#include "features/economy/ArmorData.h"

void ArmorData::Setup(const ArmorStatsData* remoteArmorStats) {
    armorStats = remoteArmorStats ? *remoteArmorStats : GetFallbackArmorStats();
}
