/*
 * Runs the state machines of a compiled controller, one per layer. SetRuntimeAnimatorController
 * takes the compiled data and ResetState sizes the parameter values and layer runs to it, so one
 * index fits both sides. Update moves each layer through Advance, FindTransition and Take, queuing
 * passed events in `pending`, and SendEvents delivers them once all layers have moved. Queued
 * events and running transitions are raw pointers into the compiled data, so
 * SetRuntimeAnimatorController clears both when it swaps that data.
 */
#include "engine/animation/Animator.h"
#include "engine/assets/TypeRegistry.h"

#include "engine/animation/AnimationClipSet.h"
#include "engine/animation/AnimationEventRegistry.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

namespace {

// The most loops of one state whose events a single frame sends (the latest ones).
constexpr long long MAX_LOOPS_PER_FRAME = 1000;

const char* TypeName(Type type) {
    switch (type) {
        case Type::Float: return "Float";
        case Type::Int: return "Int";
        case Type::Bool: return "Bool";
        case Type::Trigger: return "Trigger";
    }
    return "?";
}

}  // namespace

// The system's list refers to animators by pointer, so this one must leave it before its memory
// goes.
Animator::~Animator() { AnimationSystem::Remove(this); }

// Clip lengths go into `compiled` before ResetState reads it, and `pending` is cleared because its
// entries point into the former data. The old and new controllers are not compared, so giving the
// same one again restarts the animator.
void Animator::SetRuntimeAnimatorController(AnimatorController* value) {
    controller = Ref<AnimatorController>(value);
    compiledFor = value ? value->GetInstanceID() : 0;
    compiled = value ? value->CompiledShared() : nullptr;
    clipLengthsTaken = false;
    TakeClipLengths();
    pending.clear();
    ResetState();
}

// The compiled data may have other holders, so it is copied on the first state that needs a
// change, and `compiled` moves to the copy only at the end. This runs once per controller, except
// that with no clip set and no clips in the controller it returns before setting the flag, which
// lets OnEnable try again.
void Animator::TakeClipLengths() {
    if (!compiled || clipLengthsTaken) return;
    const AnimationClipSet* set = AnimationClipSet::For(*this);
    if (!set) {
        const AnimatorController* c = controller.Get();
        if (!c || c->clips.empty()) return;
        set = gameObject()->AddComponent<AnimationClipSet>();  // keeps the rest poses of the controller's clips
    }
    clipLengthsTaken = true;
    std::shared_ptr<detail::CompiledController> own;
    for (std::size_t l = 0; l < compiled->layers.size(); ++l)
        for (std::size_t s = 0; s < compiled->layers[l].states.size(); ++s) {
            const auto& state = compiled->layers[l].states[s];
            const AnimationClip* clip = state.clip.empty() ? nullptr : AnimationClipSet::ClipFor(*this, set, state.clip);
            // A state without a clip of positive length keeps its compiled values; the length is
            // also the divisor for the event times below.
            if (!clip || clip->Length() <= 0) continue;
            if (!own) own = std::make_shared<detail::CompiledController>(*compiled);
            auto& patched = own->layers[l].states[s];
            patched.clipLength = clip->Length();
            patched.hasClip = true;
            // Advance divides by this length, so it is held at 0.001 or more: a clip of 0.0004 s
            // keeps that as `clipLength` but gets a `length` of 0.001.
            patched.length = std::max(static_cast<double>(clip->Length()), 0.001);
            // The clip's events join the state's, at their time's fraction of the clip.
            for (const AnimationEvent& e : clip->events) {
                // An event at 0.5 s in a 2 s clip lands at 0.25; times outside the clip are pulled
                // to 0 or 1. A NaN can come through the clamp, and the next line turns it into 0.
                const float at = std::clamp(e.time / clip->Length(), 0.0f, 1.0f);
                patched.events.push_back({std::isfinite(at) ? at : 0.0f, detail::AnimatorHash(e.functionName), e});
            }
            // Advance queues events in vector order, so they must be sorted by time. The stable
            // sort keeps events at equal times in the order they were added, those the state
            // already had before the clip's.
            std::stable_sort(patched.events.begin(), patched.events.end(),
                             [](const detail::CompiledEvent& a, const detail::CompiledEvent& b) { return a.time < b.time; });
        }
    if (own) compiled = std::move(own);
}

// Without compiled data both vectors stay empty, so LayerCount is 0 and no layer index is valid.
// Otherwise each layer starts as a default run, outside any transition and with a fresh slot at
// time 0, and only its state needs filling in.
void Animator::ResetState() {
    values.clear();
    layers.clear();
    if (!compiled) return;
    values.resize(compiled->parameters.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto& p = compiled->parameters[i];
        values[i] = {p.defaultFloat, p.defaultInt, p.defaultBool};
    }
    layers.resize(compiled->layers.size());
    for (std::size_t l = 0; l < layers.size(); ++l) layers[l].current.state = compiled->layers[l].defaultState;
}

void Animator::Rebind() {
    // Emptying the queue also ends the loop in SendEvents when a receiver calls this.
    pending.clear();
    ResetState();
}

// Parameters ---------------------------------------------------------------------------------

int Animator::Lookup(int id, std::string_view name, Type a, Type b) const {
    // The search goes by id alone; `name` only serves the warning, where an empty one selects the
    // wording for a bare id.
    const int index = compiled ? compiled->FindParameter(id) : -1;
    if (index < 0) {
        if (name.empty())
            Debug::LogWarningFormat("Parameter 'Hash {0}' does not exist.", id);
        else
            Debug::LogWarningFormat("Parameter '{0}' does not exist.", name);
        return -1;
    }
    const Type type = compiled->parameters[index].type;
    // Callers that accept a single type pass it twice. The warning names only the first, so the
    // bool calls ask for a Bool although a Trigger would also do.
    if (type != a && type != b) {
        Debug::LogWarningFormat("Parameter '{0}' is a {1} parameter; the call asks for a {2}.",
                                compiled->parameters[index].name, TypeName(type), TypeName(a));
        return -1;
    }
    return index;
}

void Animator::SetFloat(int id, float value, std::string_view name) {
    if (const int i = Lookup(id, name, Type::Float, Type::Float); i >= 0) values[i].f = value;
}
float Animator::GetFloat(int id, std::string_view name) const {
    const int i = Lookup(id, name, Type::Float, Type::Float);
    return i >= 0 ? values[i].f : 0.0f;
}
void Animator::SetInteger(int id, int value, std::string_view name) {
    if (const int i = Lookup(id, name, Type::Int, Type::Int); i >= 0) values[i].i = value;
}
int Animator::GetInteger(int id, std::string_view name) const {
    const int i = Lookup(id, name, Type::Int, Type::Int);
    return i >= 0 ? values[i].i : 0;
}
void Animator::SetBool(int id, bool value, std::string_view name) {
    if (const int i = Lookup(id, name, Type::Bool, Type::Trigger); i >= 0) values[i].b = value;
}
bool Animator::GetBool(int id, std::string_view name) const {
    const int i = Lookup(id, name, Type::Bool, Type::Trigger);
    return i >= 0 && values[i].b;
}

int Animator::ParameterCount() const { return compiled ? static_cast<int>(compiled->parameters.size()) : 0; }

AnimatorControllerParameter Animator::GetParameter(int index) const {
    // ParameterCount is 0 without compiled data, so this range test also guards the access to
    // `compiled` below.
    if (index < 0 || index >= ParameterCount()) return {};
    const auto& p = compiled->parameters[index];
    return {p.name, p.type, p.defaultFloat, p.defaultInt, p.defaultBool};
}

// Layers and states -----------------------------------------------------------------------------

int Animator::LayerCount() const { return static_cast<int>(layers.size()); }

// ResetState fills `layers` only when there is compiled data, so a true answer also means that
// `compiled` can be dereferenced.
bool Animator::ValidLayer(int layer) const {
    if (layer >= 0 && layer < LayerCount()) return true;
    Debug::LogErrorFormat("Invalid Layer Index '{0}'", layer);
    return false;
}

std::string Animator::GetLayerName(int layer) const { return ValidLayer(layer) ? compiled->layers[layer].name : std::string(); }

int Animator::GetLayerIndex(std::string_view layerName) const {
    for (int l = 0; l < LayerCount(); ++l)
        if (compiled->layers[l].name == layerName) return l;
    return -1;
}

AnimatorStateInfo Animator::InfoOf(int layer, const Slot& slot) const {
    // A layer outside a transition has state -1 in its `next` slot and gets the default
    // information here.
    if (slot.state < 0) return {};
    const auto& s = compiled->layers[layer].states[slot.state];
    AnimatorStateInfo info;
    info.shortNameHash = s.shortNameHash;
    info.fullPathHash = s.fullPathHash;
    // The time is not wrapped: in a looping state 2.5 means halfway through the third pass.
    info.normalizedTime = static_cast<float>(slot.time);
    // This is the playing time at the state's own speed, so 2 s at speed -2 is reported as 1 s.
    // Speed 0 would divide by zero and reports the plain length; the animator's `speed` is not
    // counted.
    info.length = static_cast<float>(s.speed != 0 ? s.length / std::abs(s.speed) : s.length);
    info.speed = s.speed;
    info.speedMultiplier = 1;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    return ValidLayer(layer) ? InfoOf(layer, layers[layer].current) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    return ValidLayer(layer) ? InfoOf(layer, layers[layer].next) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const { return ValidLayer(layer) && layers[layer].next.state >= 0; }

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
    if (!ValidLayer(layer)) return {};
    const LayerRun& run = layers[layer];
    if (run.next.state < 0 || !run.transition) return {};
    AnimatorTransitionInfo info;
    info.duration = run.transition->duration;
    info.normalizedTime = info.duration > 0 ? std::min(run.elapsed / info.duration, 1.0f) : 1.0f;
    info.anyState = run.transition->fromAnyState;
    return info;
}

namespace {
// The destination's share of the blend: 0.1 s into a 0.4 s transition gives 0.25, and the current
// clip then reports the remaining 0.75. A duration of 0 or less counts as finished.
float TransitionWeight(float elapsed, float duration) { return duration > 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f; }
}  // namespace

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    std::vector<AnimatorClipInfo> out;
    if (!ValidLayer(layer)) return out;
    const LayerRun& run = layers[layer];
    if (run.current.state < 0) return out;
    const auto& s = compiled->layers[layer].states[run.current.state];
    if (!s.hasClip) return out;
    const float weight = run.next.state >= 0 && run.transition
                             ? 1.0f - TransitionWeight(run.elapsed, run.transition->duration)
                             : 1.0f;
    out.push_back({s.clip, s.clipLength, weight});
    return out;
}

std::vector<AnimatorClipInfo> Animator::GetNextAnimatorClipInfo(int layer) const {
    std::vector<AnimatorClipInfo> out;
    if (!ValidLayer(layer)) return out;
    const LayerRun& run = layers[layer];
    if (run.next.state < 0 || !run.transition) return out;
    const auto& s = compiled->layers[layer].states[run.next.state];
    if (!s.hasClip) return out;
    out.push_back({s.clip, s.clipLength, TransitionWeight(run.elapsed, run.transition->duration)});
    return out;
}

int Animator::GetCurrentAnimatorClipInfoCount(int layer) const {
    return static_cast<int>(GetCurrentAnimatorClipInfo(layer).size());
}

int Animator::GetNextAnimatorClipInfoCount(int layer) const { return static_cast<int>(GetNextAnimatorClipInfo(layer).size()); }

bool Animator::HasState(int layer, int stateId) const {
    return ValidLayer(layer) && compiled->FindState(layer, stateId) >= 0;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    Play(StringToHash(stateName), layer, normalizedTime);
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    if (!compiled) {
        Debug::LogWarning("Animator has no controller to play.", this);
        return;
    }
    int state = -1;
    if (layer < 0) {
        // The search stops at the first layer that has the state and writes its index to `layer`,
        // since the code below needs a real index in place of the negative one.
        for (int l = 0; l < LayerCount() && state < 0; ++l) {
            state = compiled->FindState(l, stateNameHash);
            if (state >= 0) layer = l;
        }
    } else if (ValidLayer(layer)) {
        state = compiled->FindState(layer, stateNameHash);
    } else {
        return;
    }
    if (state < 0) {
        Debug::LogWarning("Animator.Play: the state could not be found.", this);
        return;
    }
    LayerRun& run = layers[layer];
    // A NaN or either infinity counts as no time given, so a non-finite time never gets into the
    // slot.
    const bool keep = !std::isfinite(normalizedTime);
    // The transition is dropped before the test below, so it ends even when the current state
    // simply goes on.
    run.next = {};
    run.transition = nullptr;
    run.elapsed = 0;
    if (keep && run.current.state == state) return;
    const double time = keep ? 0.0 : normalizedTime;
    // With `previous` equal to `time` and `fresh` set, an event exactly at the starting time is
    // still due in the next forward advance.
    run.current = {state, time, time, true};
}

// Stepping --------------------------------------------------------------------------------------

void Animator::Advance(const detail::CompiledState& state, Slot& slot, double step) {
    // `step` is in seconds but slot times count passes of the state: 0.1 s at speed 2 over a
    // length of 4 s adds 0.05.
    const double delta = step * state.speed / state.length;
    const bool fromEntry = slot.fresh;
    slot.previous = slot.time;
    // The negated test also catches a NaN, which leaves the time alone. `fresh` stays set on this
    // path, so a zero step right after entry does not lose an event at the entry time.
    if (!(delta > 0)) {
        if (delta < 0) slot.time = std::max(0.0, slot.time + delta);  // backwards: no events
        return;
    }
    const double before = slot.time;
    const double after = before + delta;
    slot.time = after;
    slot.fresh = false;
    slot.fromEntry = fromEntry;
    if (state.events.empty()) return;
    // The start is left out so that an event met exactly at the end of one advance is not sent
    // again by the next: going from 0.2 to 0.5 sends one at 0.5 but not one at 0.2. Right after
    // entry nothing has sent the start yet, so it counts.
    auto due = [&](double at) { return (fromEntry ? at >= before : at > before) && at <= after; };
    if (!state.loop) {
        for (const auto& e : state.events)
            if (due(e.time)) pending.push_back({&e, &state});
        return;
    }
    const long long last = std::min(Mathf::FloorToInt64(after), LLONG_MAX - 1);  // so that ++n cannot overflow
    // The search begins one pass early because an event at fraction 1 falls on the next whole
    // number: entering at 2.0, such an event of pass 1 is due at 1 + 1 = 2.0.
    long long first = std::max(0LL, Mathf::FloorToInt64(before) - 1);
    first = std::max(first, last - MAX_LOOPS_PER_FRAME);
    // With passes outermost and the events sorted within each, the queue stays in time order
    // across several loops.
    for (long long n = first; n <= last; ++n)
        for (const auto& e : state.events)
            if (due(static_cast<double>(n) + e.time)) pending.push_back({&e, &state});
}

bool Animator::Holds(const detail::CompiledTransition& t, const detail::CompiledState& source, const Slot& slot) const {
    // A negative destination gives no state to enter, and a transition with neither an exit time
    // nor conditions has nothing to wait for; neither kind ever holds.
    if (t.destination < 0) return false;
    if (!t.hasExitTime && t.conditions.empty()) return false;
    if (t.hasExitTime) {
        const double exit = std::max(0.0f, t.exitTime);
        // Below 1, the exit time of a looping state comes round on each pass; from 1 up it is a
        // plain threshold on the unwrapped time, as in a state that does not loop.
        if (source.loop && exit < 1) {
            // The last pass of n + exit up to now must lie in this frame's advance.
            const double n = std::floor(slot.time - exit);
            // With exit 0.75, going from 1.6 to 1.8 gives n = floor(1.05) = 1 and `at` = 1.75,
            // inside the advance, so it holds. Going on to 1.9 gives 1.75 again, now behind
            // `previous`, so it does not. A negative n means the first pass has not got there yet.
            if (n < 0) return false;
            const double at = n + exit;
            if (!(at > slot.previous || (slot.fromEntry && at >= slot.previous))) return false;
        } else if (slot.time < exit) {
            return false;
        }
    }
    // All conditions must hold. If and IfNot read the bool, the others compare as floats with ints
    // converted, and a mode that no case names leaves `ok` false.
    for (const auto& c : t.conditions) {
        const Value& v = values[c.parameter];
        const bool isInt = compiled->parameters[c.parameter].type == Type::Int;
        const float number = isInt ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case Mode::If: ok = v.b; break;
            case Mode::IfNot: ok = !v.b; break;
            case Mode::Greater: ok = number > c.threshold; break;
            case Mode::Less: ok = number < c.threshold; break;
            case Mode::Equals: ok = number == c.threshold; break;
            case Mode::NotEqual: ok = number != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

const detail::CompiledTransition* Animator::FindTransition(int layer) const {
    const LayerRun& run = layers[layer];
    const bool inTransition = run.next.state >= 0;
    if (inTransition && !(run.transition && run.transition->interruptible)) return nullptr;
    // During an interruptible transition the search starts from the destination, in step with
    // Take, which makes that state the current one.
    const Slot& source = inTransition ? run.next : run.current;
    const auto& cl = compiled->layers[layer];
    const auto& state = cl.states[source.state];
    for (const auto& t : cl.anyStateTransitions) {
        // Without this test, a transition whose conditions stay true would enter its own
        // destination again and again.
        if (!t.canTransitionToSelf && t.destination == source.state) continue;
        if (Holds(t, state, source)) return &t;
    }
    for (const auto& t : state.transitions)
        if (Holds(t, state, source)) return &t;
    return nullptr;
}

void Animator::Take(LayerRun& run, const detail::CompiledTransition& t) {
    // The layers share the parameter values, so those stepped later in the same frame already see
    // the trigger cleared.
    for (const int trigger : t.triggers) values[trigger].b = false;
    if (run.next.state >= 0) run.current = run.next;  // an interrupted transition goes on from its destination
    run.next = {};
    run.transition = nullptr;
    run.elapsed = 0;
    const Slot entered{t.destination, 0, 0, true};
    // Without a positive duration the switch happens here and never shows as a transition.
    // Otherwise the old state stays current and keeps advancing beside the new one until StepLayer
    // ends the transition.
    if (t.duration <= 0) {
        run.current = entered;
    } else {
        run.next = entered;
        run.transition = &t;
    }
}

void Animator::StepLayer(int layer, double step) {
    LayerRun& run = layers[layer];
    // A layer whose default state is negative stays idle until Play gives it a state.
    if (run.current.state < 0) return;
    const auto& states = compiled->layers[layer].states;
    Advance(states[run.current.state], run.current, step);
    if (run.next.state >= 0) {
        Advance(states[run.next.state], run.next, step);
        // The duration is measured in seconds at the animator's speed, not the states' speeds, and
        // a backward step does not reduce it.
        if (step > 0) run.elapsed += static_cast<float>(step);
        if (!run.transition || run.elapsed >= run.transition->duration) {
            run.current = run.next;
            run.next = {};
            run.transition = nullptr;
            run.elapsed = 0;
        }
    }
    // This runs after a finished transition has been cleared, so the new current state can leave
    // in the same step. At most one transition is taken per step, and a state entered here first
    // advances in the next one.
    if (const auto* t = FindTransition(layer)) Take(run, *t);
}

void Animator::Update(float deltaTime) {
    // Syncing first drops the compiled data of a freed controller before any layer uses it.
    Sync();
    if (!compiled || updating || !IsActiveAndEnabled()) return;
    updating = true;
    const double step = static_cast<double>(deltaTime) * speed;
    for (int l = 0; l < LayerCount(); ++l) StepLayer(l, step);
    // No receiver has run yet at this point, so the animator is surely alive and needs no handle.
    if (pending.empty()) {
        updating = false;
        return;
    }
    const Ref<Animator> self(this);
    SendEvents();
    // If a receiver freed the animator, its members are gone with it, so they are touched only
    // while the handle still holds.
    if (self) {
        pending.clear();
        updating = false;
    }
}

void Animator::SendEvents() {
    const Ref<Animator> self(this);
    const auto keepCompiled = compiled;  // the events point into it
    for (std::size_t i = 0;; ++i) {
        // A receiver may have freed the animator: nothing of it is read before this test.
        if (!self || i >= pending.size() || !IsActiveAndEnabled() || compiled != keepCompiled) return;
        // Copied by value because a receiver may clear `pending`; what the copy points at lives on
        // through `keepCompiled`.
        const PendingEvent p = pending[i];
        const AnimationEvent& e = p.event->event;
        if (e.functionName.empty()) {
            Debug::LogErrorFormat("AnimationEvent on state '{0}' has no function name specified!", p.state->name);
            continue;
        }
        const int called = AnimationEventRegistry::Send(*gameObject(), e, p.event->functionHash);
        // The receivers have just run, so the handle is tested again before the animator is passed
        // to the log.
        if (called == 0 && self)
            Debug::Write(LogType::Error,
                         Debug::Format("AnimationEvent '{0}' on state '{1}' has no receiver! Are you missing a component?",
                                       e.functionName, p.state->name),
                         this);
    }
}

// Lifecycle ------------------------------------------------------------------------------------

void Animator::Sync() {
    AnimatorController* current = controller.Get();  // null once freed
    // A freed controller counts as id 0, which differs from the stored id and so leads to a reset
    // with null. With equal ids nothing is touched, so calling this every frame does not disturb
    // the running state.
    if ((current ? current->GetInstanceID() : 0) != compiledFor) SetRuntimeAnimatorController(current);
}

void Animator::Awake() { Sync(); }

void Animator::OnEnable() {
    Sync();
    // This patches whatever `compiled` holds, so it has to follow Sync, and both are done before
    // the system can step the animator.
    TakeClipLengths();
    AnimationSystem::Add(this);
}

void Animator::OnDisable() {
    // Leaving the list comes first and without conditions: the animator stops being stepped even
    // when its state is kept.
    AnimationSystem::Remove(this);
    // Deactivation of the object (the animator itself still enabled) resets it.
    if (!IsDestroyed() && Enabled() && !keepAnimatorStateOnDisable) Rebind();
}

}  // namespace engine

// Placed outside the namespace, so the type is written with its full name.
QV_TYPE_FIELDS(engine::Animator)
