#pragma once
// An authored pattern preset (a data asset); the game keeps it as data and reads nothing of it.

#include "engine/assets/DataAsset.h"
#include "engine/io/RecordField.h"

#include <cstdint>

class PatternData : public engine::DataAsset {
public:
    enum class PatternType : std::int32_t { ForwardStart = 0, Forward = 1, ForwardEnd = 2 };

    PatternType type = PatternType::ForwardStart;
    int weight = 1;

    static constexpr auto Fields();  // listed in PatternData.cpp
    using FieldsInSource = void;
};
