#pragma once
// Remote document "remoteToolStatsData": tool stats by tool key.

#include "core/remote/RemoteJson.h"
#include "engine/io/RecordField.h"
#include "features/economy/ToolStatsData.h"

#include <optional>
#include <string>
#include <vector>

struct RemoteToolStatsData {
    std::string k;                   // tool key
    std::optional<ToolStatsData> d;  // the tool's stats; none when the entry has no "d"

    const std::string& Key() const { return k; }
    const ToolStatsData* ToolStats() const { return d ? &*d : nullptr; }

    static constexpr auto Fields() {
        return engine::FieldList(engine::Field("k", &RemoteToolStatsData::k), engine::Field("d", &RemoteToolStatsData::d));
    }
};

struct RemoteToolStats {
    std::vector<::RemoteToolStatsData> remoteToolStatsData;

    const std::vector<::RemoteToolStatsData>& RemoteToolStatsData() const { return remoteToolStatsData; }

    static constexpr auto Fields() {
        return engine::FieldList(engine::Field("remoteToolStatsData", &RemoteToolStats::remoteToolStatsData));
    }
};
