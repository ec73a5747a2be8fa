/*
 * Runs registered actions in answer to animation events and to an animator's progress. Named
 * events arrive from clips through the two receivers registered here and are looked up in
 * customEvents. State and clip events each start a PendingEvent routine, which shares one waiting
 * loop between both kinds and differs only in the matcher function it is given. ResetEvents clears
 * both sorts, so callers register again afterwards.
 */
#include "foundation/AnimatorEventHandler.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/animation/AnimationEventRegistry.h"
#include "engine/core/GameObject.h"

#include <charconv>
#include <string_view>

// The return type is deduced, so this definition has to come before any use of it in this file.
// Only the animator is listed; the registered actions are not among the fields.
constexpr auto AnimatorEventHandler::Fields() {
    return engine::FieldList(engine::Field("animator", &AnimatorEventHandler::animator));
}

namespace {

// Whole text an integer, as the usual integer parse accepts it: surrounding white space and a
// leading sign allowed.
bool TryParseInt(std::string_view text, int& value) {
    constexpr std::string_view space = " \t\n\v\f\r";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return false;
    // Trims both ends, since from_chars does not skip white space: for " 7 " first is 1 and the
    // length is 1 - 1 + 1 = 1, leaving "7".
    text = text.substr(first, text.find_last_not_of(space) - first + 1);
    if (!text.empty() && text.front() == '+') {
        // from_chars accepts a leading minus but not a plus, so the plus is removed here; the
        // check after it keeps "+-5" from passing as -5.
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test rejects trailing text such as "3x", although value has already become 3 by
    // then. A number too large for int fails through the error code.
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

void RegisterReceivers() {
    // A function-local static is initialised once, so the receivers are registered with the first
    // handler built and later constructions skip it.
    static const bool registered = [] {
        engine::AnimationEventRegistry::Register<AnimatorEventHandler>("CallCustomEvent",
                                                                       &AnimatorEventHandler::CallCustomEvent);
        engine::AnimationEventRegistry::Register<AnimatorEventHandler>(
            "CallCustomEventNoTransition", &AnimatorEventHandler::CallCustomEventNoTransition);
        return true;
    }();
    (void)registered;
}

}  // namespace

AnimatorEventHandler::AnimatorEventHandler() {
    RegisterReceivers();
    animator = GetComponent<engine::Animator>();
}

void AnimatorEventHandler::AddCustomEvent(const std::string& eventName, Action action) {
    customEvents[eventName].push_back(std::move(action));
}

void AnimatorEventHandler::CallCustomEvent(const std::string& eventName) {
    const auto it = customEvents.find(eventName);
    // Looking up with find, not the index operator, keeps unknown names from adding empty lists to
    // the map.
    if (it == customEvents.end()) return;
    const std::vector<Action> actions = it->second;
    // AddCustomEvent stores empty actions too, and calling an empty std::function would throw, so
    // they are skipped here.
    for (const Action& action : actions)
        if (action) action();
}

void AnimatorEventHandler::CallCustomEventNoTransition(const std::string& eventName) {
    const std::string_view text = eventName;
    const auto cut = text.find(';');
    const std::string_view name = text.substr(0, cut);
    int layer = 0;
    if (cut != std::string_view::npos) {
        // For "Hit; 2;x" the name is "Hit" and rest is " 2;x", of which only " 2" is parsed,
        // giving layer 2. The reset to 0 is needed because a failed parse may already have written
        // the layer.
        const std::string_view rest = text.substr(cut + 1);
        if (!TryParseInt(rest.substr(0, rest.find(';')), layer)) layer = 0;
    }
    const engine::Animator* a = animator.Get();
    // Without an animator there is no transition to test, and the event goes through.
    if (a && a->IsInTransition(layer)) return;
    CallCustomEvent(std::string(name));
}

void AnimatorEventHandler::AddStateEvent(const std::string& stateName, Action action, float normalizedTime, int layer,
                                         bool executeOnStateChange) {
    if (!action) return;
    StartCoroutine(PendingEvent(this, &StateMatch, stateName, std::move(action), normalizedTime, layer,
                                executeOnStateChange));
}

void AnimatorEventHandler::AddClipEvent(const std::string& clipName, Action action, float normalizedTime, int layer,
                                        bool executeOnClipChange) {
    if (!action) return;
    StartCoroutine(
        PendingEvent(this, &ClipMatch, clipName, std::move(action), normalizedTime, layer, executeOnClipChange));
}

void AnimatorEventHandler::ResetEvents() {
    StopAllCoroutines();
    customEvents = {};
}

AnimatorEventHandler::Match AnimatorEventHandler::StateMatch(const engine::Animator& animator, int layer,
                                                             const std::string& name, float& normalizedTime) {
    const engine::AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(layer);
    normalizedTime = info.normalizedTime;
    return info.IsName(name) ? Match::Yes : Match::Other;
}

// The time is that of the layer's current state, not of the clip, and is left untouched when no
// clip plays.
AnimatorEventHandler::Match AnimatorEventHandler::ClipMatch(const engine::Animator& animator, int layer,
                                                            const std::string& name, float& normalizedTime) {
    const auto clips = animator.GetCurrentAnimatorClipInfo(layer);
    if (clips.empty()) return Match::None;
    normalizedTime = animator.GetCurrentAnimatorStateInfo(layer).normalizedTime;
    return clips.front().clipName == name ? Match::Yes : Match::Other;
}

// The name and action are taken by value so that they live in the coroutine frame; a reference to
// the caller's string could dangle after the first suspension.
engine::Routine AnimatorEventHandler::PendingEvent(AnimatorEventHandler* self, Matcher matcher, std::string name,
                                                   Action action, float normalizedTime, int layer,
                                                   bool executeOnChange) {
    float time = 0;
    // Wait for the state (or clip) to be current; the routine runs on the handler, so `self` lives.
    for (;;) {
        const engine::Animator* a = self->animator.Get();
        if (!a) co_return;
        if (matcher(*a, layer, name, time) == Match::Yes) break;
        co_await engine::NextFrame{};
    }
    // Then for its time, or (when asked) for any other state.
    for (;;) {
        // Fetched again after each wait, because the animator may have gone in the meantime. The
        // first pass follows the loop above without a frame between, so a time already reached
        // runs the action at once.
        const engine::Animator* a = self->animator.Get();
        if (!a) co_return;
        const Match match = matcher(*a, layer, name, time);
        if (match == Match::Yes && time >= normalizedTime) break;
        // Without executeOnChange, leaving early does not end the wait: the routine goes on until
        // the name matches again with enough time.
        if (match == Match::Other && executeOnChange) break;
        co_await engine::NextFrame{};
    }
    action();
}

QV_TYPE_FIELDS(AnimatorEventHandler)
