#pragma once
// Remote document "remotePawnLootDrops": the loot of defeated pawns by pawn name.

#include "engine/io/RecordField.h"

#include <string>
#include <vector>

struct LootDropRemoteData {
    std::string n;               // pawn name
    std::vector<std::string> l;  // one product list per loot alternative, amount list format

    const std::string& PawnName() const { return n; }
    const std::vector<std::string>& LootDrops() const { return l; }

    static constexpr auto Fields() {
        return engine::FieldList(engine::Field("n", &LootDropRemoteData::n), engine::Field("l", &LootDropRemoteData::l));
    }
};

struct LoopDropRemotes {
    std::vector<LootDropRemoteData> remotePawnLootDrops;

    const std::vector<LootDropRemoteData>& RemotePawnLootDrops() const { return remotePawnLootDrops; }

    static constexpr auto Fields() {
        return engine::FieldList(engine::Field("remotePawnLootDrops", &LoopDropRemotes::remotePawnLootDrops));
    }
};
