#pragma once
// The tuning of one pawn kind (an authored data asset), shared by every pawn made from it. When a
// level is prepared the level catalogue applies the remote pawns document to it through `Setup`,
// which puts the default tools and the health record in force.

#include "core/assets/AuthoredValueFields.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "features/economy/ToolData.h"
#include "features/economy/ToolType.h"
#include "foundation/RangeF.h"
#include "presentation/audio/PawnSoundSet.h"
#include "world/pawns/Gang.h"
#include "world/pawns/MovementDatas.h"
#include "world/pawns/PawnHealthData.h"
#include "world/pawns/PawnType.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class AssetData;
struct RemotePawnData;

class PawnData : public engine::DataAsset {
public:
    // Authored.
    std::string pawnName = "Pawn";  // the remote documents match records by it
    PawnType type = static_cast<PawnType>(0);
    ::Gang gang = ::Gang::Neutral;
    engine::Ref<engine::GameObject> prefab;      // template of the pawn body, taken from its pool by spawners
    engine::Ref<engine::GameObject> skinPrefab;  // template of the pawn's skin
    RangeF healthRange{10, 10};           // fallback health record
    float healthRegenerationRate = 0;
    float healthRegenerationDelay = 1;    // seconds
    float healthBarDisappearDelay = 3;    // seconds
    float interactionRadius = 0.8f;       // radius and reach of the action searches
    float combatCooldown = 2;             // authored; nothing reads it
    float combatStunDuration = 0.1f;
    float knockbackMultiplier = 1;        // 0 or less: no knockback
    bool toolHolsterEnabled = true;
    ::ToolType toolTypeIntial = ::ToolType::None;  // tool equipped after set-up
    std::vector<engine::Ref<ToolData>> toolsDefault;
    ::MovementDatas movementDatas;  // movement tuning per movement type
    PawnSoundSet soundType = PawnSoundSet::Player;

    PawnData() = default;

    const std::string& PawnName() const { return pawnName; }
    PawnType Type() const { return type; }
    ::Gang Gang() const { return gang; }
    engine::GameObject* Prefab() const { return prefab.Get(); }
    engine::GameObject* SkinPrefab() const { return skinPrefab.Get(); }
    float InteractionRadius() const { return interactionRadius; }
    float CombatCooldown() const { return combatCooldown; }
    float CombatStunDuration() const { return combatStunDuration; }
    float KnocbackMultiplier() const { return knockbackMultiplier; }
    bool ToolHolsterEnabled() const { return toolHolsterEnabled; }
    ::ToolType ToolTypeIntial() const { return toolTypeIntial; }
    const ::MovementDatas& MovementDatas() const { return movementDatas; }
    PawnSoundSet SoundType() const { return soundType; }

    // In force after Setup: the health record (null before) and the default tools.
    const PawnHealthData* HealthData() const { return healthData ? &*healthData : nullptr; }
    const std::vector<engine::Ref<ToolData>>& ToolsDefault() const { return toolsDefaultInForce; }

    // `remoteData` is the remote pawns document's record of this name, or null. Its tools replace
    // the authored ones when at least one key names a tool of `assets`; its health record is used
    // when present with both bounds other than 0.
    void Setup(const RemotePawnData* remoteData, const AssetData& assets);

    PawnHealthData GetFallbackHealthData() const;

    static constexpr auto Fields() {
        using engine::Field;
        using P = PawnData;
        return engine::FieldList(
            Field("pawnName", &P::pawnName), Field("type", &P::type), Field("gang", &P::gang), Field("prefab", &P::prefab),
            Field("skinPrefab", &P::skinPrefab), Field("healthRange", &P::healthRange),
            Field("healthRegenerationRate", &P::healthRegenerationRate),
            Field("healthRegenerationDelay", &P::healthRegenerationDelay),
            Field("healthBarDisappearDelay", &P::healthBarDisappearDelay), Field("interactionRadius", &P::interactionRadius),
            Field("combatCooldown", &P::combatCooldown), Field("combatStunDuration", &P::combatStunDuration),
            Field("knockbackMultiplier", &P::knockbackMultiplier), Field("toolHolsterEnabled", &P::toolHolsterEnabled),
            Field("toolTypeIntial", &P::toolTypeIntial), Field("toolsDefault", &P::toolsDefault),
            Field("movementDatas", &P::movementDatas), Field("soundType", &P::soundType));
    }

private:
    std::optional<PawnHealthData> healthData;
    std::vector<engine::Ref<ToolData>> toolsDefaultInForce;
};
