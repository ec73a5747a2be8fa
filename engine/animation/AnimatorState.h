#pragma once
// A state of a layer: the clip it plays (its name and length in seconds, whether it loops), its
// speed, the events on the clip and the transitions that leave it.
//
// A state without a clip (empty `clip`, or a length of 0) plays nothing and counts its time over
// 1 second. Lengths below 1 ms count as 1 ms.

#include "engine/animation/AnimationEvent.h"
#include "engine/animation/AnimatorStateTransition.h"
#include "engine/io/RecordField.h"

#include <string>
#include <vector>

namespace engine {

struct AnimatorState {
    std::string name;
    std::string clip;
    float length = 0;
    bool loop = false;
    float speed = 1;
    std::vector<AnimationEvent> events;
    std::vector<AnimatorStateTransition> transitions;

    static constexpr auto Fields();  // listed in AnimatorController.cpp
    using FieldsInSource = void;
};

}  // namespace engine
