#pragma once
// A layer of an animator controller: its own state machine, entered at `defaultState` (the first
// state when empty or unknown), with the transitions that may leave any of its states.

#include "engine/animation/AnimatorState.h"
#include "engine/animation/AnimatorStateTransition.h"
#include "engine/io/RecordField.h"

#include <string>
#include <vector>

namespace engine {

struct AnimatorControllerLayer {
    std::string name;
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> anyStateTransitions;

    static constexpr auto Fields();  // listed in AnimatorController.cpp
    using FieldsInSource = void;
};

}  // namespace engine
