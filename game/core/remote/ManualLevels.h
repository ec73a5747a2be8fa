#pragma once
// Remote document "progressionManualLevels": the fixed level order.

#include "engine/io/RecordField.h"

#include <string>
#include <vector>

struct ManualLevel {
    std::string k;  // key of a remote level
    int n = 0;      // level number, counted from 1 (level index n - 1)

    static constexpr auto Fields() {
        return engine::FieldList(engine::Field("k", &ManualLevel::k), engine::Field("n", &ManualLevel::n));
    }
};

struct ManualLevels {
    std::vector<ManualLevel> manualLevels;

    static constexpr auto Fields() { return engine::FieldList(engine::Field("manualLevels", &ManualLevels::manualLevels)); }
};
