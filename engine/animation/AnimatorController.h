#pragma once
// An animator controller as authored data: parameters and layers of states with their clips,
// events and transitions. Loaded from a JSON document whose keys are the field names:
//
//   {"parameters": [{"name": "Working", "type": "Bool"}],
//    "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [
//        {"name": "Idle", "transitions": [{"destination": "Refine",
//                                          "conditions": [{"mode": "If", "parameter": "Working"}]}]},
//        {"name": "Refine", "clip": "Refine", "length": 2.5, "loop": true,
//         "events": [{"time": 0.9, "functionName": "CallCustomEvent", "stringParameter": "Refined"}],
//         "transitions": [{"destination": "Idle",
//                          "conditions": [{"mode": "IfNot", "parameter": "Working"}]}]}]}]}
//
// Parameter types are "Float", "Int", "Bool", "Trigger"; condition modes "If", "IfNot",
// "Greater", "Less", "Equals", "NotEqual" (see AnimatorCondition, AnimatorStateTransition,
// AnimatorState). A controller is a data asset: content keeps it as a data document of type
// "AnimatorController" with these keys as its "fields", loaded by address and compiled once
// loaded; an Animator's "controller" field in a prefab or scene refers to it by
// {"address": "..."}. Animators refer to it by a weak handle and share it read-only; change one
// only before it is first used (Compiled()).
//
// `clips` names authored animation clips by address ("clips": [{"address": "CounterPop"}]): a
// state whose clip is not in the animated object's clip set (a model's) plays the controller's
// clip of that name, so every object running the controller is animated without a clip set of
// its own (see AnimationClipSet). Channel paths start at the clip set's object: a model's root
// when the animator has a model below it, else the animator's own object.

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorControllerLayer.h"
#include "engine/animation/AnimatorControllerParameter.h"
#include "engine/animation/CompiledController.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/Ref.h"
#include "engine/io/JsonRecord.h"
#include "engine/io/RecordField.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimatorController : public DataAsset {
public:
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;
    std::vector<Ref<AnimationClip>> clips;

    static constexpr auto Fields();  // listed in AnimatorController.cpp
    using FieldsInSource = void;

    // The authored clip of that name; null when there is none (or it was freed).
    AnimationClip* FindClip(std::string_view clipName) const;

    AnimatorController() = default;

    // Reads a controller document and compiles it (problems are logged). Null, with the reason in
    // `result` when given, for text that is not a JSON object.
    static std::unique_ptr<AnimatorController> FromJson(std::string_view text, JsonReadResult* result = nullptr);

    // The compiled form, built at the first call. Problems are logged once, then left out: a
    // transition to an unknown state, or with a condition on an unknown parameter or of a mode
    // that does not fit its parameter, is never taken; of two parameters or two states of one
    // layer with the same name the first counts; an unknown default state means the first state;
    // event times are clamped to [0, 1].
    const detail::CompiledController& Compiled() const;
    std::shared_ptr<const detail::CompiledController> CompiledShared() const;

    // Compiles the fields just read from a document (so its problems are logged as it loads).
    void OnLoaded() override;

private:
    mutable std::shared_ptr<const detail::CompiledController> compiled;
};

}  // namespace engine
