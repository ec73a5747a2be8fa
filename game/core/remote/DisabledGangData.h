#pragma once
// Remote document "remoteDisabledGangs": per level, the enemy gangs that are not spawned there.

#include "engine/io/RecordField.h"

#include <string>
#include <vector>

struct RemoteDisabledGangs {
    std::string k;  // level key
    std::string g;  // gang numbers, gang list format (RemoteTextFormats.h)

    const std::string& Key() const { return k; }
    const std::string& DisabledGangs() const { return g; }

    static constexpr auto Fields() {
        return engine::FieldList(engine::Field("k", &RemoteDisabledGangs::k), engine::Field("g", &RemoteDisabledGangs::g));
    }
};

struct DisabledGangData {
    std::vector<::RemoteDisabledGangs> remoteDisabledGangs;

    const std::vector<::RemoteDisabledGangs>& RemoteDisabledGangs() const { return remoteDisabledGangs; }

    static constexpr auto Fields() {
        return engine::FieldList(engine::Field("remoteDisabledGangs", &DisabledGangData::remoteDisabledGangs));
    }
};
