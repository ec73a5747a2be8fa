#pragma once
// Remote document "remotePawnsData": the tools and health of pawns by pawn name.

#include "core/remote/RemoteJson.h"
#include "engine/io/RecordField.h"
#include "world/pawns/PawnHealthData.h"

#include <optional>
#include <string>
#include <vector>

struct RemotePawnData {
    std::string n;                     // pawn name
    std::string t;                     // the pawn's tools, key list format
    std::optional<::PawnHealthData> d;  // health tuning; none when the entry has no "d"

    const std::string& PawnName() const { return n; }
    const std::string& ToolKeys() const { return t; }
    const ::PawnHealthData* PawnHealthData() const { return d ? &*d : nullptr; }

    static constexpr auto Fields() {
        using engine::Field;
        return engine::FieldList(Field("n", &RemotePawnData::n), Field("t", &RemotePawnData::t),
                                 Field("d", &RemotePawnData::d));
    }
};

struct RemotePawns {
    std::vector<RemotePawnData> remotePawnsData;

    const std::vector<RemotePawnData>& RemotePawnDatas() const { return remotePawnsData; }

    static constexpr auto Fields() { return engine::FieldList(engine::Field("remotePawnsData", &RemotePawns::remotePawnsData)); }
};
