#pragma once
// A clip on a sequence track: from `start` for `duration` seconds of the sequence. When the
// sequence reaches its start, the animator bound to the track plays `state` from its beginning
// (on `layer`, -1: the first layer that has the state).

#include "engine/io/RecordField.h"

#include <string>

namespace engine {

struct SequenceClip {
    float start = 0;
    float duration = 0;
    std::string state;
    int layer = -1;

    static constexpr auto Fields();  // listed in Sequence.cpp
    using FieldsInSource = void;
};

}  // namespace engine
