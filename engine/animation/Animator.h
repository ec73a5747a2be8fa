#pragma once
// Runs an animator controller on a game object: one state machine per layer, parameters, and the
// events on the states' clips.
//
// Every frame, between the update routines and LateUpdate (the Animation frame stage), each
// running animator advances by the frame's game time (or real time, with UnscaledTime) times its
// `speed`. Per layer, in this order:
//   1. the current state (and, during a transition, the destination) advances by the delta times
//      its own speed over its length; the events it passes are collected, in time order, also
//      several loops' worth in one long frame (an event at time t is passed when the normalised
//      time goes over t; one at 0 is passed by the first advance after the state was entered);
//   2. a transition whose duration has passed ends: its destination becomes the current state;
//   3. unless a transition is running that may not be interrupted, the transitions from any state
//      and then those of the current state are tested in their order; the first whose conditions
//      hold is taken, and the triggers it tests are consumed (see AnimatorStateTransition).
// Then the collected events are sent to the object's components (AnimationEventRegistry), layer by
// layer. A receiver that disables or destroys the animator, deactivates its object or changes its
// controller ends the sending for that frame.
//
// A disabled animator (or one on an inactive object) keeps its state and parameters and does not
// advance or send events. When its object is deactivated, it returns to its default states and
// parameter values, unless `keepAnimatorStateOnDisable`.
//
// Parameters are reached by name or by id (StringToHash). A name the controller does not declare,
// or a call of the wrong type, is logged as a warning and ignored (reads give 0 / false). Bools
// and triggers are interchangeable for SetBool/GetBool/SetTrigger/ResetTrigger. A layer index
// out of range is logged as an error and answers empty information.

#include "engine/animation/AnimatorClipInfo.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorControllerParameter.h"
#include "engine/animation/AnimatorHash.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/animation/AnimatorTransitionInfo.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationSystem;

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 2 };

class Animator : public Behaviour {
public:
    // The id of a parameter or state name (CRC-32 of its bytes as a signed integer).
    static constexpr int StringToHash(std::string_view name) { return detail::AnimatorHash(name); }

    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool keepAnimatorStateOnDisable = false;

    ~Animator() override;

    // Giving a controller enters each layer's default state and sets the parameters to their
    // defaults; null stops the animator. The animator holds the controller by a weak handle: once
    // the controller is freed, the animator stops at its next frame. A controller written into
    // the field by a document is taken up when the animator awakes, is enabled or next advances.
    AnimatorController* RuntimeAnimatorController() const { return controller.Get(); }
    void SetRuntimeAnimatorController(AnimatorController* value);
    bool HasController() const { return compiled != nullptr; }

    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value, name); }
    void SetFloat(int id, float value) { SetFloat(id, value, {}); }
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name), name); }
    float GetFloat(int id) const { return GetFloat(id, {}); }
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value, name); }
    void SetInteger(int id, int value) { SetInteger(id, value, {}); }
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name), name); }
    int GetInteger(int id) const { return GetInteger(id, {}); }
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value, name); }
    void SetBool(int id, bool value) { SetBool(id, value, {}); }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name), name); }
    bool GetBool(int id) const { return GetBool(id, {}); }
    // A trigger stays set until a transition that tests it is taken, or it is reset.
    void SetTrigger(std::string_view name) { SetBool(StringToHash(name), true, name); }
    void SetTrigger(int id) { SetBool(id, true, {}); }
    void ResetTrigger(std::string_view name) { SetBool(StringToHash(name), false, name); }
    void ResetTrigger(int id) { SetBool(id, false, {}); }

    int ParameterCount() const;
    // The controller's declaration of parameter `index` (a default one out of range).
    AnimatorControllerParameter GetParameter(int index) const;

    int LayerCount() const;
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(std::string_view layerName) const;  // -1 when there is none

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The destination of the running transition; empty outside transitions.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;
    bool IsInTransition(int layer) const;
    // The clip of the current (next) state, when it has one.
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
    std::vector<AnimatorClipInfo> GetNextAnimatorClipInfo(int layer) const;
    int GetCurrentAnimatorClipInfoCount(int layer) const;
    int GetNextAnimatorClipInfoCount(int layer) const;
    bool HasState(int layer, int stateId) const;

    // Switches at once to the state (by name, "Layer.State" or id) on `layer` (-1: the first layer
    // that has it), ending any transition. Without a time, a state that is already current goes on
    // from where it is and another starts at 0. An unknown state is logged and changes nothing.
    static constexpr float KEEP_TIME = -std::numeric_limits<float>::infinity();
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = KEEP_TIME);
    void Play(int stateNameHash, int layer = -1, float normalizedTime = KEEP_TIME);

    // Back to the default states and parameter values.
    void Rebind();

    // Advances by `deltaTime` seconds (times `speed`), as the frame does, and sends the events.
    // Nothing while the animator is not running (disabled or inactive), and nothing when called
    // from one of its own event receivers.
    void Update(float deltaTime);

    // Authored fields.
    static constexpr auto Fields() {
        using A = Animator;
        return FieldList(Field("controller", &A::controller), Field("speed", &A::speed), Field("updateMode", &A::updateMode),
                         Field("keepAnimatorStateOnDisable", &A::keepAnimatorStateOnDisable));
    }

protected:
    using Behaviour::Update;  // the per-frame callback; the animator advances through Update(deltaTime)
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;

    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Slot {
        int state = -1;
        double time = 0;       // normalised
        double previous = 0;   // before the last advance
        bool fresh = true;     // entered and not yet advanced: an event at the entry time is due
        bool fromEntry = true; // the last advance started at the entry time (its start counts)
    };
    struct LayerRun {
        Slot current;
        Slot next;  // state -1 outside transitions
        const detail::CompiledTransition* transition = nullptr;
        float elapsed = 0;
    };
    struct PendingEvent {
        const detail::CompiledEvent* event;
        const detail::CompiledState* state;
    };

    void SetFloat(int id, float value, std::string_view name);
    float GetFloat(int id, std::string_view name) const;
    void SetInteger(int id, int value, std::string_view name);
    int GetInteger(int id, std::string_view name) const;
    void SetBool(int id, bool value, std::string_view name);
    bool GetBool(int id, std::string_view name) const;
    // The parameter's index when it exists and has one of the two types; logs otherwise.
    int Lookup(int id, std::string_view name, AnimatorControllerParameterType a, AnimatorControllerParameterType b) const;

    bool ValidLayer(int layer) const;
    AnimatorStateInfo InfoOf(int layer, const Slot& slot) const;
    void ResetState();
    void StepLayer(int layer, double step);
    void Advance(const detail::CompiledState& state, Slot& slot, double step);
    const detail::CompiledTransition* FindTransition(int layer) const;
    bool Holds(const detail::CompiledTransition& t, const detail::CompiledState& source, const Slot& slot) const;
    void Take(LayerRun& run, const detail::CompiledTransition& t);
    void SendEvents();
    // Takes up a controller that the field holds but the animator has not compiled.
    void Sync();
    // States whose clip is in the clip set (AnimationClipSet) take the clip's length and events.
    void TakeClipLengths();

    Ref<AnimatorController> controller;
    InstanceId compiledFor = 0;  // instance id of the controller `compiled` was taken from
    std::shared_ptr<const detail::CompiledController> compiled;
    std::vector<Value> values;
    std::vector<LayerRun> layers;
    std::vector<PendingEvent> pending;
    int listSlot = -1;
    bool updating = false;
    bool clipLengthsTaken = false;
};

}  // namespace engine
