#pragma once
// The tuning of one NPC kind: a pawn record with behaviour and loot. `SetLoot` puts the remote
// loot in force, or the authored loot when the remote document has none for this pawn name.

#include "core/assets/AuthoredValueFields.h"
#include "core/assets/Products.h"
#include "core/remote/LoopDropRemotes.h"
#include "engine/core/Ref.h"
#include "foundation/Optional.h"
#include "world/pawns/NPCBehaviourData.h"
#include "world/pawns/PawnData.h"

#include <string>
#include <tuple>
#include <vector>

class LevelAssetsData;

class NPCData : public PawnData {
public:
    // Authored.
    engine::Ref<::NPCBehaviourData> behaviourData;
    Optional<std::vector<Products>> lootDrops;  // one entry per loot alternative

    NPCData() = default;

    ::NPCBehaviourData* BehaviourData() const { return behaviourData.Get(); }

    // The loot in force, read when the NPC dies.
    const Optional<std::vector<Products>>& LootDrops() const { return lootDropsInForce; }

    // `lootDropRemoteData` is the remote loot document's record of this pawn name, or null.
    void SetLoot(const LootDropRemoteData* lootDropRemoteData, const LevelAssetsData& catalogue);

    // One alternative per text (amount list of product keys, products from `catalogue`). Entries
    // whose key names no product, or that have no amount, are dropped with a warning; an amount
    // that is not a number, or a negative one, counts as 0.
    static Optional<std::vector<Products>> ParseLootDrops(const std::vector<std::string>& lootDrops,
                                                         const LevelAssetsData& catalogue,
                                                         const std::string& pawnName = {});

    static constexpr auto Fields();  // listed in NPCData.cpp
    using FieldsInSource = void;

private:
    Optional<std::vector<Products>> lootDropsInForce;
};
