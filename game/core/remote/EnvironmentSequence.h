#pragma once
// Remote document "environmentSequence": the order of environments along the levels and how many
// consecutive levels each one lasts. The environment manager names these
// `EnvironmentManager::EnvironmentSequence` and `EnvironmentManager::EnvironmentSequenceData`.

#include "engine/io/RecordField.h"

#include <string>
#include <vector>

struct EnvironmentSequenceData {
    int l = 0;      // number of consecutive levels that use the environment
    std::string k;  // environment key

    static constexpr auto Fields() {
        return engine::FieldList(engine::Field("l", &EnvironmentSequenceData::l), engine::Field("k", &EnvironmentSequenceData::k));
    }
};

struct EnvironmentSequence {
    std::vector<EnvironmentSequenceData> environmentSequence;

    static constexpr auto Fields() {
        return engine::FieldList(engine::Field("environmentSequence", &EnvironmentSequence::environmentSequence));
    }
};
