#pragma once
// A transition to the state named `destination`, from the state that lists it or from any state.
//
// It is taken in the first frame in which every condition holds and, with `hasExitTime`, the
// source state has reached `exitTime` (normalised): on a looping state with an exit time below 1,
// in the frame that passes exitTime in any loop (a condition that becomes true later waits for
// the next loop); otherwise in any frame from exitTime on. A transition with neither conditions
// nor an exit time is never taken. The triggers among its conditions are consumed when it is taken.
//
// `duration` is in seconds: 0 switches at once; otherwise both states play until it has passed.
// While an `interruptible` transition runs, the transitions from any state and from its
// destination are still tested; otherwise none is until it has finished. A transition from any
// state to the state already playing is skipped unless `canTransitionToSelf`.

#include "engine/animation/AnimatorCondition.h"
#include "engine/io/RecordField.h"

#include <string>
#include <vector>

namespace engine {

struct AnimatorStateTransition {
    std::string destination;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;
    bool interruptible = false;
    bool canTransitionToSelf = false;

    static constexpr auto Fields();  // listed in AnimatorController.cpp
    using FieldsInSource = void;
};

}  // namespace engine
