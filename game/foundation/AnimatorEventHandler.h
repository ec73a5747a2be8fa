#pragma once
// Stands beside an animator and lets code answer its animation events by name. Code registers
// actions under event names; events authored on clips call CallCustomEvent (or
// CallCustomEventNoTransition) with a name, and every action registered under that name runs, in
// registration order. Code can also register an action that runs once when a state (or clip) of
// the animator reaches a normalised time.
//
// Components that are re-initialised or reused from a pool call ResetEvents before they register
// their events again.

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/io/RecordField.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class AnimatorEventHandler : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    // The animator whose states and transitions are examined; defaults to the animator on the same
    // object when there is one as the handler is added.
    engine::Ref<engine::Animator> animator;
    // Event name (exact, case-sensitive) to its actions in registration order.
    std::unordered_map<std::string, std::vector<Action>> customEvents;

    AnimatorEventHandler();

    // Appends the action to the name's list; an action registered twice runs twice.
    void AddCustomEvent(const std::string& eventName, Action action);
    // Runs the name's actions in registration order (a name without a list does nothing). The
    // actions run from a copy of the list, so they may register or reset events meanwhile.
    void CallCustomEvent(const std::string& eventName);
    // The argument is an event name, optionally followed by ';' and a layer number (anything that
    // is not an integer means layer 0). Outside a transition on that layer, CallCustomEvent with the
    // name; during one the event is dropped.
    void CallCustomEventNoTransition(const std::string& eventName);

    // Runs the action once when the state (name or "Layer.State") on `layer` reaches
    // `normalizedTime`: waits for the state to be current, then for its time; with
    // `executeOnStateChange` leaving for another state before the time runs the action as well.
    // The check runs once inside this call and then once per frame on this handler's object; a
    // null action starts nothing. Ends without calling the action once the animator is gone, on
    // ResetEvents, and with this object's deactivation or destruction.
    void AddStateEvent(const std::string& stateName, Action action, float normalizedTime, int layer,
                       bool executeOnStateChange);
    // The same, keyed on the name of the first clip playing on the layer (a layer playing no clip
    // never matches and never counts as a change).
    void AddClipEvent(const std::string& clipName, Action action, float normalizedTime, int layer,
                      bool executeOnClipChange);

    // Stops every pending state and clip event (their actions never run) and forgets every
    // registered name.
    void ResetEvents();

    static constexpr auto Fields();  // listed in AnimatorEventHandler.cpp
    using FieldsInSource = void;

private:
    enum class Match { Yes, Other, None };
    using Matcher = Match (*)(const engine::Animator&, int layer, const std::string& name, float& normalizedTime);

    static Match StateMatch(const engine::Animator& animator, int layer, const std::string& name, float& normalizedTime);
    static Match ClipMatch(const engine::Animator& animator, int layer, const std::string& name, float& normalizedTime);
    static engine::Routine PendingEvent(AnimatorEventHandler* self, Matcher matcher, std::string name, Action action,
                                        float normalizedTime, int layer, bool executeOnChange);
};
