#pragma once
// A named output track of a sequence, with its clips; a sequence player binds it to an animator.

#include "engine/animation/SequenceClip.h"
#include "engine/io/RecordField.h"

#include <string>
#include <vector>

namespace engine {

struct SequenceTrack {
    std::string name;
    std::vector<SequenceClip> clips;

    static constexpr auto Fields();  // listed in Sequence.cpp
    using FieldsInSource = void;
};

}  // namespace engine
