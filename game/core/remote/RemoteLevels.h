#pragma once
// Remote document "progressionRemoteLevels": the levels by key with their template.

#include "engine/io/RecordField.h"

#include <string>
#include <vector>

struct RemoteLevel {
    std::string k;  // level key
    std::string p;  // template name; the level's address is this name followed by "Level"

    static constexpr auto Fields() {
        return engine::FieldList(engine::Field("k", &RemoteLevel::k), engine::Field("p", &RemoteLevel::p));
    }
};

struct RemoteLevels {
    std::vector<RemoteLevel> remoteLevels;

    static constexpr auto Fields() { return engine::FieldList(engine::Field("remoteLevels", &RemoteLevels::remoteLevels)); }
};
