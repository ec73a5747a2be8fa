/*
 * Chooses between remote and authored tuning and stores the result apart from the authored fields,
 * so a later Setup without a remote record returns to the authored values.
 */
#include "world/pawns/PawnData.h"

#include "engine/assets/TypeRegistry.h"

#include "core/assets/AssetData.h"
#include "core/remote/RemotePawns.h"

void PawnData::Setup(const RemotePawnData* remoteData, const AssetData& assets) {
    std::vector<engine::Ref<ToolData>> tools;
    std::optional<PawnHealthData> health;
    if (remoteData) {
        tools = assets.GetToolsDataFromString(remoteData->t);
        // One zero bound rejects the whole remote record: 0 to 50 falls back to the authored
        // range, regeneration and delays together.
        if (const ::PawnHealthData* remoteHealth = remoteData->PawnHealthData();
            remoteHealth && remoteHealth->h0 != 0 && remoteHealth->h1 != 0)
            health = *remoteHealth;
    }
    toolsDefaultInForce = tools.empty() ? toolsDefault : std::move(tools);
    healthData = health ? *health : GetFallbackHealthData();
}

PawnHealthData PawnData::GetFallbackHealthData() const {
    return PawnHealthData(healthRange, healthRegenerationRate, healthRegenerationDelay, healthBarDisappearDelay);
}

QV_TYPE_FIELDS(PawnData)
