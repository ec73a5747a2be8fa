#pragma once
// An environment preset (an authored data asset), catalogued by key in the asset data. Its look
// (fog and lighting) is added with the environment manager.

#include "engine/core/Object.h"

#include <string>

class EnvironmentData : public engine::Object {
public:
    std::string key;

    EnvironmentData() = default;

    const std::string& Key() const { return key; }
};
