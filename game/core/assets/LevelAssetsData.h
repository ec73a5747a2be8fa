#pragma once
// The catalogue of what levels tune (an authored data asset): resources, pawn records, products
// and refineries. `Initialize` (first boot of the process) builds the tables, merges the remote
// resources document into each resource's per-level table and reads the pawns, loot and
// refineries documents; `Setup(levelKey)` (every boot) puts the chosen level's tuning in force.
// Lookups change nothing and return null for an absent key or type.

#include "core/assets/ProductData.h"
#include "core/remote/LoopDropRemotes.h"
#include "core/remote/RefineryRemotes.h"
#include "core/remote/RemoteEntryIndex.h"
#include "core/remote/RemotePawns.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "features/economy/RefineryData.h"
#include "features/economy/ResourceData.h"
#include "features/economy/ResourceType.h"
#include "world/pawns/PawnData.h"

#include <string>
#include <string_view>
#include <vector>

class AssetData;
class RemoteGameConfig;
struct RemoteDocumentOverrides;

class LevelAssetsData : public engine::DataAsset {
public:
    // Authored.
    std::vector<engine::Ref<ResourceData>> resources;
    std::vector<engine::Ref<PawnData>> pawnsData;  // PawnData and NPCData records
    std::vector<engine::Ref<ProductData>> products;
    std::vector<engine::Ref<RefineryData>> refineries;

    LevelAssetsData() = default;

    // Once per process, after the publisher SDK is ready; the debug profile's non-empty override
    // texts are read in place of the remote values.
    void Initialize(const RemoteGameConfig& remote, const RemoteDocumentOverrides& overrides);
    // At every boot, before the level is loaded: resources, refineries, pawns and NPC loot take the
    // tuning of `levelKey` (tool keys are looked up in `assets`).
    void Setup(const std::string& levelKey, const AssetData& assets);

    ResourceData* GetResourceData(std::string_view key) const;
    // The first resource of `resources` with the type.
    ResourceData* GetResourceData(ResourceType type) const;
    ProductData* GetProductData(std::string_view key) const;
    // The first product of `products` whose resource data has the type.
    ProductData* GetProductData(ResourceType resourceType) const;

    static constexpr auto Fields();  // listed in LevelAssetsData.cpp
    using FieldsInSource = void;

    const RemotePawns& RemotePawnsData() const { return remotePawnsData; }
    const LoopDropRemotes& RemotePawnLootDrops() const { return remotePawnLootDrops; }
    const RefineryRemotes& RemoteRefineries() const { return remoteRefineries; }

private:
    void MergeRemoteResources(const std::string& text);

    StringTable<engine::Ref<ResourceData>> resourceHash;
    StringTable<engine::Ref<PawnData>> pawnsDataHash;  // by pawn name
    StringTable<engine::Ref<ProductData>> productDataHash;
    StringTable<engine::Ref<RefineryData>> refineryDataHash;
    RemotePawns remotePawnsData;
    LoopDropRemotes remotePawnLootDrops;
    RefineryRemotes remoteRefineries;
    RemoteEntryIndex<RemotePawnData> pawnIndex;
    RemoteEntryIndex<LootDropRemoteData> lootIndex;
    RemoteEntryIndex<RemoteRefinery> refineryIndex;
};
