#pragma once
// An environment preset (an authored data asset), catalogued by key in the asset data. Its look
// (fog and lighting) is added with the environment manager.

#include "engine/assets/DataAsset.h"
#include "engine/io/RecordField.h"

#include <string>

class EnvironmentData : public engine::DataAsset {
public:
    std::string key;

    EnvironmentData() = default;

    const std::string& Key() const { return key; }

    static constexpr auto Fields() { return engine::FieldList(engine::Field("key", &EnvironmentData::key)); }
};
