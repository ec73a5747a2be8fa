/*
 * Turns authored controller data into the indexed form that animators run. FromJson and OnLoaded
 * both end in Compiled(), which goes through CompiledShared() and builds the result with a
 * Compiler only when none is cached in `compiled`. The Compiler resolves parameters first, then
 * each layer: states before transitions, since transitions look names up in the tables those steps
 * fill. Bad input does not stop the build; it is logged and then dropped, clamped or marked so
 * that it cannot be taken.
 */
#include "engine/animation/AnimatorController.h"
#include "engine/assets/TypeRegistry.h"

#include "engine/animation/AnimatorHash.h"
#include "engine/core/Debug.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

// The return type is deduced, so each Fields() must be defined before the code in this file that
// reads or registers the fields. The strings are the document's keys: changing one stops existing
// documents from filling that member.
constexpr auto engine::AnimatorControllerParameter::Fields() {
    using P = AnimatorControllerParameter;
    return FieldList(Field("name", &P::name), Field("type", &P::type), Field("defaultFloat", &P::defaultFloat),
                     Field("defaultInt", &P::defaultInt), Field("defaultBool", &P::defaultBool));
}

constexpr auto engine::AnimatorState::Fields() {
    using S = AnimatorState;
    return FieldList(Field("name", &S::name), Field("clip", &S::clip), Field("length", &S::length),
                     Field("loop", &S::loop), Field("speed", &S::speed), Field("events", &S::events),
                     Field("transitions", &S::transitions));
}

constexpr auto engine::AnimatorControllerLayer::Fields() {
    using L = AnimatorControllerLayer;
    return FieldList(Field("name", &L::name), Field("defaultState", &L::defaultState), Field("states", &L::states),
                     Field("anyStateTransitions", &L::anyStateTransitions));
}

constexpr auto engine::AnimatorCondition::Fields() {
    using C = AnimatorCondition;
    return FieldList(Field("mode", &C::mode), Field("parameter", &C::parameter), Field("threshold", &C::threshold));
}

constexpr auto engine::AnimatorStateTransition::Fields() {
    using T = AnimatorStateTransition;
    return FieldList(Field("destination", &T::destination), Field("conditions", &T::conditions),
                     Field("hasExitTime", &T::hasExitTime), Field("exitTime", &T::exitTime),
                     Field("duration", &T::duration), Field("interruptible", &T::interruptible),
                     Field("canTransitionToSelf", &T::canTransitionToSelf));
}

constexpr auto engine::AnimatorController::Fields() {
    using C = AnimatorController;
    return FieldList(Field("parameters", &C::parameters), Field("layers", &C::layers), Field("clips", &C::clips));
}

namespace engine {
namespace {

using detail::AnimatorHash;
using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

// The shortest clip loop counted, so that a frame never walks an unbounded number of loops.
constexpr double MIN_LENGTH = 0.001;

// Equality is for Int alone, so Equals on a Float parameter is refused, as is If on an Int. A mode
// value outside the enumeration, such as 5, falls through the switch and fits nothing.
bool ModeFits(Mode mode, Type type) {
    switch (mode) {
        case Mode::If:
        case Mode::IfNot: return type == Type::Bool || type == Type::Trigger;
        case Mode::Greater:
        case Mode::Less: return type == Type::Float || type == Type::Int;
        case Mode::Equals:
        case Mode::NotEqual: return type == Type::Int;
    }
    return false;
}

// Serves a single Run(): `parameterIndex` is filled but never cleared, so a second run would see
// every parameter as a duplicate.
class Compiler {
public:
    explicit Compiler(const AnimatorController& source) : source(source) {}

    std::shared_ptr<detail::CompiledController> Run() {
        auto out = std::make_shared<detail::CompiledController>();
        // Must come before the layers, whose conditions are resolved through `parameterIndex` and
        // checked against the types in `out->parameters`.
        CompileParameters(*out);
        for (const auto& layer : source.layers) out->layers.push_back(CompileLayer(*out, layer));
        return out;
    }

private:
    std::string Where() const { return source.name.empty() ? std::string("animator controller") : "'" + source.name + "'"; }

    // Compiling is linear in parameters, states and transitions: every lookup by name or hash
    // goes through a table built once.
    void CompileParameters(detail::CompiledController& out) {
        for (const auto& p : source.parameters) {
            const int hash = AnimatorHash(p.name);
            // The index is the size before the push, and a duplicate is not pushed, so indexes
            // stay without gaps: for A, A, B the last gets 1. The key is the hash, so two
            // different names with the same hash also count as duplicates.
            if (!parameterIndex.try_emplace(hash, static_cast<int>(out.parameters.size())).second) {
                Debug::LogWarningFormat("Animator controller {0}: parameter '{1}' is declared twice; the first counts.",
                                        Where(), p.name);
                continue;
            }
            out.parameterHashes.push_back(hash);
            out.parameters.push_back({hash, p.name, p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
        }
    }

    detail::CompiledLayer CompileLayer(const detail::CompiledController& controller, const AnimatorControllerLayer& layer) {
        detail::CompiledLayer out;
        out.name = layer.name;
        // State names are local to a layer; without this, a destination could resolve to an index
        // that belongs to the layer before.
        stateIndex.clear();
        std::unordered_set<int> hashes;
        out.states.reserve(layer.states.size());
        for (const auto& state : layer.states) {
            // try_emplace leaves an existing entry alone, so a repeated name keeps pointing at its
            // first state. The repeated state is still pushed below, because the transition loop
            // relies on `out.states[s]` matching `layer.states[s]`.
            stateIndex.try_emplace(state.name, static_cast<int>(out.states.size()));
            if (!hashes.insert(AnimatorHash(state.name)).second)
                Debug::LogWarningFormat("Animator controller {0}: state '{1}' appears twice in layer '{2}'; the first counts.",
                                        Where(), state.name, layer.name);
            out.states.push_back(CompileState(layer, state));
        }
        // A layer without states skips this and keeps `defaultState` at -1.
        if (!out.states.empty()) {
            out.defaultState = 0;
            if (!layer.defaultState.empty()) {
                const int found = FindState(layer.defaultState);
                if (found >= 0)
                    out.defaultState = found;
                else
                    Debug::LogWarningFormat("Animator controller {0}: default state '{1}' of layer '{2}' does not exist; "
                                            "the first state is used.",
                                            Where(), layer.defaultState, layer.name);
            }
        }
        // A second pass, because a transition may lead to a state listed later: `stateIndex` has
        // to be complete before any destination is looked up.
        for (std::size_t s = 0; s < layer.states.size(); ++s)
            for (const auto& t : layer.states[s].transitions)
                out.states[s].transitions.push_back(CompileTransition(controller, layer.states[s].name, t, false));
        for (const auto& t : layer.anyStateTransitions)
            out.anyStateTransitions.push_back(CompileTransition(controller, "Any State", t, true));
        return out;
    }

    detail::CompiledState CompileState(const AnimatorControllerLayer& layer, const AnimatorState& state) {
        detail::CompiledState out;
        out.name = state.name;
        out.clip = state.clip;
        out.clipLength = state.length;
        out.shortNameHash = AnimatorHash(state.name);
        // For layer "Base Layer" and state "Idle" this hashes "Base Layer.Idle", so either form of
        // the name can find the state.
        out.fullPathHash = AnimatorHash(layer.name + "." + state.name);
        // A negative or NaN length fails the comparison too, and the state then counts as having
        // no clip.
        out.hasClip = !state.clip.empty() && state.length > 0;
        // Keeps the loop length above zero: 2.5 stays 2.5, 0.0004 becomes 0.001, and a state
        // without a clip gets 1. `clipLength` above keeps the authored value.
        out.length = out.hasClip ? std::max(static_cast<double>(state.length), MIN_LENGTH) : 1.0;
        out.speed = state.speed;
        out.loop = state.loop;
        for (const auto& e : state.events) {
            float time = e.time;
            // Written as a negated range test so that NaN is caught as well. 1.2 becomes 1, while
            // -0.3 and NaN become 0. The sort below needs this done first, since NaN has no place
            // in an ordering.
            if (!(time >= 0 && time <= 1)) {
                Debug::LogWarningFormat("Animator controller {0}: event '{1}' of state '{2}' at {3} is moved into [0, 1].",
                                        Where(), e.functionName, state.name, e.time);
                time = time > 1 ? 1.0f : 0.0f;
            }
            out.events.push_back({time, AnimatorHash(e.functionName), e});
        }
        // Stable, so events at the same time keep their authored order.
        std::stable_sort(out.events.begin(), out.events.end(),
                         [](const detail::CompiledEvent& a, const detail::CompiledEvent& b) { return a.time < b.time; });
        return out;
    }

    // The first state of the layer being compiled with that name; -1 when none.
    int FindState(const std::string& name) const {
        const auto it = stateIndex.find(name);
        return it == stateIndex.end() ? -1 : it->second;
    }

    int FindParameter(int hash) const {
        const auto it = parameterIndex.find(hash);
        return it == parameterIndex.end() ? -1 : it->second;
    }

    // Goes on after a problem so that every fault of the transition is logged, not just the first.
    // Needs the current layer's `stateIndex` and the finished parameter list.
    detail::CompiledTransition CompileTransition(const detail::CompiledController& controller, const std::string& from,
                                                 const AnimatorStateTransition& t, bool fromAny) {
        detail::CompiledTransition out;
        out.hasExitTime = t.hasExitTime;
        out.exitTime = t.exitTime;
        // Negative and NaN durations both fail the test and become 0, an immediate switch.
        out.duration = t.duration > 0 ? t.duration : 0;
        out.interruptible = t.interruptible;
        out.canTransitionToSelf = t.canTransitionToSelf;
        out.fromAnyState = fromAny;
        out.destination = FindState(t.destination);
        bool valid = out.destination >= 0;
        if (!valid)
            Debug::LogErrorFormat("Animator controller {0}: a transition from '{1}' leads to the unknown state '{2}'.", Where(),
                                  from, t.destination);
        for (const auto& c : t.conditions) {
            const int index = FindParameter(AnimatorHash(c.parameter));
            if (index < 0) {
                Debug::LogErrorFormat("Animator controller {0}: a transition from '{1}' tests the unknown parameter '{2}'.",
                                      Where(), from, c.parameter);
                valid = false;
                // The failed condition is left out of the list, which alone would make the
                // transition easier to take; clearing `valid` prevents that.
                continue;
            }
            const auto type = controller.parameters[index].type;
            if (!ModeFits(c.mode, type)) {
                Debug::LogErrorFormat("Animator controller {0}: a transition from '{1}' tests parameter '{2}' in a way its "
                                      "type does not allow.",
                                      Where(), from, c.parameter);
                valid = false;
                continue;
            }
            out.conditions.push_back({index, c.mode, c.threshold});
            // A trigger tested by two conditions is listed once.
            if (type == Type::Trigger && std::find(out.triggers.begin(), out.triggers.end(), index) == out.triggers.end())
                out.triggers.push_back(index);
        }
        if (!valid) out.destination = -1;  // never taken
        return out;
    }

    // Held by reference, so the controller must outlive the Compiler; the compiled result copies
    // what it needs and does not refer back.
    const AnimatorController& source;
    std::unordered_map<int, int> parameterIndex;          // hash -> index of the first with it
    std::unordered_map<std::string, int> stateIndex;      // name -> first index, in the current layer
};

}  // namespace

std::unique_ptr<AnimatorController> AnimatorController::FromJson(std::string_view text, JsonReadResult* result) {
    auto controller = std::make_unique<AnimatorController>();
    JsonReadResult read = engine::FromJson(text, *controller);
    // Copied before the check so that the caller gets the outcome of a failed read too.
    if (result) *result = read;
    if (!read) {
        Debug::LogErrorFormat("Animator controller could not be read: {0}", read.error);
        return nullptr;
    }
    controller->Compiled();
    return controller;
}

// The reference is good while the cached object lives. OnLoaded() lets go of it, so code that must
// keep the data across a reload should hold CompiledShared() instead.
const detail::CompiledController& AnimatorController::Compiled() const { return *CompiledShared(); }

void AnimatorController::OnLoaded() {
    // Without the reset, Compiled() would return the form built from the earlier fields.
    compiled.reset();
    Compiled();
}

// Once built, the result no longer follows edits to the fields until OnLoaded() runs. Callers
// share ownership, so their copy outlives both a reload and the controller.
std::shared_ptr<const detail::CompiledController> AnimatorController::CompiledShared() const {
    if (!compiled) compiled = Compiler(*this).Run();
    return compiled;
}

}  // namespace engine

namespace engine {

// Handles that yield null are skipped, and the first clip with a matching name wins. The caller
// does not own the result.
AnimationClip* AnimatorController::FindClip(std::string_view clipName) const {
    for (const auto& c : clips)
        if (AnimationClip* clip = c.Get(); clip && clip->name == clipName) return clip;
    return nullptr;
}

}  // namespace engine

QV_TYPE_FIELDS(engine::AnimatorController)
