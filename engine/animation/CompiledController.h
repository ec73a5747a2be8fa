#pragma once
// The form of an animator controller that animators run: names resolved to indexes and hashes,
// events sorted by time. Built once per controller (AnimatorController::Compiled) and independent
// of it afterwards, so that an animator stays sound when its controller is freed. Not for game code.

#include "engine/animation/AnimationEvent.h"
#include "engine/animation/AnimatorCondition.h"
#include "engine/animation/AnimatorControllerParameter.h"

#include <string>
#include <vector>

namespace engine::detail {

struct CompiledCondition {
    int parameter = -1;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct CompiledTransition {
    int destination = -1;
    std::vector<CompiledCondition> conditions;
    std::vector<int> triggers;  // trigger parameters consumed when taken
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;
    bool interruptible = false;
    bool canTransitionToSelf = false;
    bool fromAnyState = false;
};

struct CompiledEvent {
    float time = 0;
    int functionHash = 0;
    AnimationEvent event;
};

struct CompiledState {
    std::string name;
    std::string clip;
    float clipLength = 0;
    int shortNameHash = 0;
    int fullPathHash = 0;
    double length = 1;  // seconds of one loop, never 0
    float speed = 1;
    bool loop = false;
    bool hasClip = false;
    std::vector<CompiledEvent> events;  // by time
    std::vector<CompiledTransition> transitions;
};

struct CompiledLayer {
    std::string name;
    int defaultState = -1;  // -1: a layer without states
    std::vector<CompiledState> states;
    std::vector<CompiledTransition> anyStateTransitions;
};

struct CompiledParameter {
    int hash = 0;
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct CompiledController {
    std::vector<int> parameterHashes;  // parallel to `parameters`, scanned for lookups
    std::vector<CompiledParameter> parameters;
    std::vector<CompiledLayer> layers;

    int FindParameter(int hash) const {
        const int n = static_cast<int>(parameterHashes.size());
        for (int i = 0; i < n; ++i)
            if (parameterHashes[i] == hash) return i;
        return -1;
    }
    // A state by its short or full-path name hash; -1 when the layer has none.
    int FindState(int layer, int hash) const {
        const auto& states = layers[layer].states;
        for (int i = 0; i < static_cast<int>(states.size()); ++i)
            if (states[i].shortNameHash == hash || states[i].fullPathHash == hash) return i;
        return -1;
    }
};

}  // namespace engine::detail
