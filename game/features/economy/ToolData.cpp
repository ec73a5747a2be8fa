#include "features/economy/ToolData.h"

#include "engine/assets/TypeRegistry.h"

void ToolData::Setup(const ToolStatsData* remoteToolStats) {
    toolStats = remoteToolStats ? *remoteToolStats : GetFallbackToolStats();
}

ToolStatsData ToolData::GetFallbackToolStats() const {
    return ToolStatsData(cooldown, holsterDelay, damage, knockbackUp, knockbackBack, healthBuff);
}

QV_TYPE_FIELDS(ToolData)
