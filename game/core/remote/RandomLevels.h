#pragma once
// Remote document "progressionRandomLevels": weighted groups of levels.

#include "engine/io/RecordField.h"

#include <string>
#include <vector>

struct RandomLevel {
    std::string k;  // the group's level keys, key list format (RemoteTextFormats.h)
    int r = 0;      // weight: how many consecutive level indices of each cycle the group covers

    static constexpr auto Fields() {
        return engine::FieldList(engine::Field("k", &RandomLevel::k), engine::Field("r", &RandomLevel::r));
    }
};

struct RandomLevels {
    std::vector<RandomLevel> randomLevels;

    static constexpr auto Fields() { return engine::FieldList(engine::Field("randomLevels", &RandomLevels::randomLevels)); }
};
