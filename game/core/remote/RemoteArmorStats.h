#pragma once
// Remote document "remoteArmorStatsData": armor stats by armor key.

#include "core/remote/RemoteJson.h"
#include "engine/io/RecordField.h"
#include "features/economy/ArmorStatsData.h"

#include <optional>
#include <string>
#include <vector>

struct RemoteArmorStatsData {
    std::string k;                    // armor key
    std::optional<ArmorStatsData> d;  // the armor's stats; none when the entry has no "d"

    const std::string& Key() const { return k; }
    const ArmorStatsData* ArmorStats() const { return d ? &*d : nullptr; }

    static constexpr auto Fields() {
        return engine::FieldList(engine::Field("k", &RemoteArmorStatsData::k), engine::Field("d", &RemoteArmorStatsData::d));
    }
};

struct RemoteArmorStats {
    std::vector<::RemoteArmorStatsData> remoteArmorStatsData;

    const std::vector<::RemoteArmorStatsData>& RemoteArmorStatsData() const { return remoteArmorStatsData; }

    static constexpr auto Fields() {
        return engine::FieldList(engine::Field("remoteArmorStatsData", &RemoteArmorStats::remoteArmorStatsData));
    }
};
