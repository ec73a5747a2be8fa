/*
 * Checks how a handler runs its actions as an animator advances: by name, through clip events or
 * direct calls, or by waiting until a state or clip reaches a given time. The fixture builds a
 * two-layer controller from JSON, and the actions write tags to a log or count their runs. A
 * waiting action first looks at the animator inside the call that adds it and then once a frame,
 * where it sees the time the previous frame left. The waiting tests therefore need one frame more
 * than the animation itself.
 */
#include "foundation/AnimatorEventHandler.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

using engine::Animator;
using engine::GameObject;

namespace {

constexpr float DT = 0.125f;  // exact steps: a one-second state reaches 0.5 after four frames

// Base layer: looping Idle and Walk, a clip-less Empty, and Attack, whose clip raises "Kill" at
// half-time and "Shake;1" at its end; Idle turns to Walk on "Go" in 0.5 s. Second layer: Calm turns
// to Frown on "Frown" in 0.5 s.
constexpr std::string_view CONTROLLER = R"({
  "parameters": [{"name": "Go", "type": "Trigger"}, {"name": "Frown", "type": "Trigger"}],
  "layers": [
    {"name": "Base Layer", "defaultState": "Idle", "states": [
      {"name": "Idle", "clip": "idle", "length": 1, "loop": true,
       "transitions": [{"destination": "Walk", "duration": 0.5, "conditions": [{"mode": "If", "parameter": "Go"}]}]},
      {"name": "Walk", "clip": "walk", "length": 1, "loop": true},
      {"name": "Empty"},
      {"name": "Attack", "clip": "attack", "length": 1,
       "events": [{"time": 0.5, "functionName": "CallCustomEvent", "stringParameter": "Kill"},
                  {"time": 1, "functionName": "CallCustomEventNoTransition", "stringParameter": "Shake;1"}]}]},
    {"name": "Face", "defaultState": "Calm", "states": [
      {"name": "Calm", "clip": "calm", "length": 1, "loop": true,
       "transitions": [{"destination": "Frown", "duration": 0.5, "conditions": [{"mode": "If", "parameter": "Frown"}]}]},
      {"name": "Frown", "clip": "frown", "length": 1, "loop": true}]}]})";

class AnimatorEventHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::Shutdown();
        controller = engine::AnimatorController::FromJson(CONTROLLER);
        ASSERT_TRUE(controller);
        go = GameObject::Create("Skin");
        animator = go->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(controller.get());
        // Added after the animator, because the handler picks up the animator beside it when it is
        // added.
        handler = go->AddComponent<AnimatorEventHandler>();
    }
    void TearDown() override { engine::Application::Shutdown(); }

    static void Frame(int frames = 1) { engine::Application::RunHeadless(frames, DT); }

    // An action that writes `tag` to the log.
    AnimatorEventHandler::Action Note(std::string tag) {
        return [this, tag] { log.push_back(tag); };
    }

    // Animators get the bare pointer; TearDown shuts the engine down before the fixture frees the
    // controller.
    std::unique_ptr<engine::AnimatorController> controller;
    GameObject* go = nullptr;
    Animator* animator = nullptr;
    AnimatorEventHandler* handler = nullptr;
    std::vector<std::string> log;
};

TEST_F(AnimatorEventHandlerTest, TakesTheAnimatorBesideIt) {
    EXPECT_EQ(handler->animator.Get(), animator);
    EXPECT_EQ(GameObject::Create("Bare")->AddComponent<AnimatorEventHandler>()->animator.Get(), nullptr);
}

TEST_F(AnimatorEventHandlerTest, CustomEventsRunTheirActionsByExactName) {
    auto once = Note("once");
    handler->AddCustomEvent("Kill", once);
    handler->AddCustomEvent("Kill", once);  // no test for duplicates
    // Actions run in the order they were added, so this one comes after both runs of the first.
    handler->AddCustomEvent("Kill", Note("second"));
    handler->AddCustomEvent("Hit", Note("hit"));
    struct Case {
        const char* name;
        std::vector<std::string> runs;
    };
    const Case cases[] = {
        {"Kill", {"once", "once", "second"}},
        {"Hit", {"hit"}},
        {"kill", {}},  // case-sensitive
        {"Never", {}},
    };
    for (const Case& test : cases) {
        log.clear();
        handler->CallCustomEvent(test.name);
        EXPECT_EQ(log, test.runs) << test.name;
    }
}

// At 0.125 s a frame the one-second clip passes 0.5 in the fourth frame and its end in the eighth.
// The full log is compared, so an event raised twice would show.
TEST_F(AnimatorEventHandlerTest, ClipEventsReachTheActionsThroughTheAnimator) {
    handler->AddCustomEvent("Kill", Note("kill"));
    handler->AddCustomEvent("Shake", Note("shake"));
    animator->Play("Attack");
    Frame(4);  // 0.5 of the clip
    EXPECT_EQ(log, (std::vector<std::string>{"kill"}));
    Frame(4);  // its end, outside any transition of layer 1
    EXPECT_EQ(log, (std::vector<std::string>{"kill", "shake"}));
}

// A pooled popup re-shown from its own "Finished": the action resets and registers again while the
// list is being walked.
TEST_F(AnimatorEventHandlerTest, ActionsMayResetAndRegisterWhileTheirEventRuns) {
    handler->AddCustomEvent("Finished", [this] {
        log.push_back("first");
        // The action goes on using its captures after this reset has dropped it from the handler,
        // so the handler has to keep the running actions alive until the call is over.
        handler->ResetEvents();
        handler->AddCustomEvent("Finished", Note("re-registered"));
        handler->AddCustomEvent("Other", Note("other"));
    });
    handler->AddCustomEvent("Finished", Note("second"));
    handler->CallCustomEvent("Finished");
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));  // the list as the event found it
    log.clear();
    handler->CallCustomEvent("Finished");
    EXPECT_EQ(log, (std::vector<std::string>{"re-registered"}));
}

// The piece after the first semicolon gives the layer whose transition drops the event, with
// blanks around it allowed. A missing, empty or unreadable number means layer 0.
TEST_F(AnimatorEventHandlerTest, NoTransitionEventsAreDroppedDuringATransitionOfTheirLayer) {
    handler->AddCustomEvent("Shake", Note("shake"));
    struct Case {
        const char* argument;
        bool runsWhileLayer1Moves;
        bool runsWhileLayer0Moves;
    };
    const Case cases[] = {
        {"Shake;1", false, true},
        {"Shake; 1 ", false, true},
        {"Shake;1;0", false, true},  // later pieces are ignored
        {"Shake;x", true, false},    // not an integer: layer 0
        {"Shake", true, false},
        {"Shake;", true, false},
    };
    const auto runs = [&](const char* argument) {
        log.clear();
        handler->CallCustomEventNoTransition(argument);
        return !log.empty();
    };
    // Puts layer 1 in its 0.5 s transition while layer 0 rests, so the result of a case tells
    // which layer it asked about. The second half swaps the two.
    animator->SetTrigger("Frown");
    Frame();
    ASSERT_TRUE(animator->IsInTransition(1));
    ASSERT_FALSE(animator->IsInTransition(0));
    for (const Case& test : cases) EXPECT_EQ(runs(test.argument), test.runsWhileLayer1Moves) << test.argument;
    // Without these frames the blend would still run, and both layers would be moving in the
    // second half.
    Frame(4);  // Frown settles
    animator->SetTrigger("Go");
    Frame();
    ASSERT_FALSE(animator->IsInTransition(1));
    ASSERT_TRUE(animator->IsInTransition(0));
    for (const Case& test : cases) EXPECT_EQ(runs(test.argument), test.runsWhileLayer0Moves) << test.argument;
    // Layer 1 is at rest here, so nothing but the missing name keeps this from running.
    EXPECT_FALSE(runs("Other;1"));  // a name without actions
}

// No frame runs in this test: time 0 is already reached when AddStateEvent first looks at the
// animator. A state answers to its short name and to its name with the layer in front.
TEST_F(AnimatorEventHandlerTest, AStateAlreadyPastItsTimeRunsTheActionInsideTheCall) {
    for (const char* state : {"Idle", "Base Layer.Idle"}) {
        log.clear();
        handler->AddStateEvent(state, Note("now"), 0, 0, false);
        EXPECT_EQ(log, (std::vector<std::string>{"now"})) << state;
    }
    handler->AddStateEvent("Calm", Note("face"), 0, 1, false);  // on another layer
    EXPECT_EQ(log.back(), "face");
    handler->AddStateEvent("Idle", nullptr, 0, 0, false);  // a null action starts nothing
}

TEST_F(AnimatorEventHandlerTest, StateEventWaitsForItsStateAndTime) {
    struct Case {
        bool executeOnStateChange;
        int afterLeavingEarly;  // runs once the state is left before its time
        int afterReturning;     // runs once it is entered again and reaches its time
    };
    // With the flag set, leaving Walk early uses the event up: it runs then and not again on the
    // return, so the final count is 1 both ways.
    const Case cases[] = {{false, 0, 1}, {true, 1, 1}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.executeOnStateChange);
        animator->Play("Idle", 0, 0);
        Frame();
        int runs = 0;
        handler->AddStateEvent("Walk", [&runs] { ++runs; }, 0.5f, 0, test.executeOnStateChange);
        Frame(3);  // in another state: waits, whatever executeOnStateChange says
        EXPECT_EQ(runs, 0);
        animator->Play("Walk", 0, 0);
        // The animator itself stands at 0.5 after these frames, but the wait last looked at 0.375,
        // so leaving now still counts as early.
        Frame(4);  // the routine has seen 0 .. 0.375
        EXPECT_EQ(runs, 0);
        animator->Play("Idle");
        Frame();
        EXPECT_EQ(runs, test.afterLeavingEarly);
        animator->Play("Walk", 0, 0);
        Frame(4);
        EXPECT_EQ(runs, test.afterLeavingEarly);
        Frame();  // sees 0.5
        EXPECT_EQ(runs, test.afterReturning);
        Frame(20);  // a looping state: once
        EXPECT_EQ(runs, test.afterReturning);
    }
}

TEST_F(AnimatorEventHandlerTest, PendingStateEventsEndWithoutTheirAction) {
    struct Case {
        const char* what;
        void (*end)(AnimatorEventHandler*, Animator*);
        int namedRunsAfter;  // "Kill" still answers (when the handler is still there)
    };
    const Case cases[] = {
        {"reset", [](AnimatorEventHandler* h, Animator*) { h->ResetEvents(); }, 0},
        {"animator destroyed", [](AnimatorEventHandler*, Animator* a) { engine::Object::DestroyImmediate(a); }, 1},
        {"object deactivated", [](AnimatorEventHandler* h, Animator*) { h->gameObject()->SetActive(false); }, 1},
        {"object destroyed", [](AnimatorEventHandler* h, Animator*) { engine::Object::Destroy(h->gameObject()); }, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        GameObject* owner = GameObject::Create("Owner");
        // A Ref turns empty once its object is destroyed, which the checks after the frames rely
        // on; a bare pointer would dangle.
        engine::Ref<Animator> a = owner->AddComponent<Animator>();
        a->SetRuntimeAnimatorController(controller.get());
        engine::Ref<AnimatorEventHandler> h = owner->AddComponent<AnimatorEventHandler>();
        int stateRuns = 0;
        int namedRuns = 0;
        h->AddCustomEvent("Kill", [&namedRuns] { ++namedRuns; });
        // Two waits are pending when the case ends them: this one has not met its state yet, while
        // the next is in Idle but not due, since 0.875 is still short of 0.9.
        h->AddStateEvent("Walk", [&stateRuns] { ++stateRuns; }, 0.5f, 0, true);
        h->AddStateEvent("Idle", [&stateRuns] { ++stateRuns; }, 0.9f, 0, false);  // due after 8 frames
        Frame();
        test.end(h.Get(), a.Get());
        // Twelve frames take Idle past 0.9, and playing Walk for another twelve would set off the
        // other wait if it were still alive.
        Frame(12);
        if (a) {
            a->Play("Walk");
            Frame(12);
        }
        EXPECT_EQ(stateRuns, 0);
        if (!h) continue;
        // A reset also clears the named actions; losing the animator or deactivating the object
        // ends the waits but keeps them.
        h->CallCustomEvent("Kill");
        EXPECT_EQ(namedRuns, test.namedRunsAfter);
    }
}

TEST_F(AnimatorEventHandlerTest, ClipEventsFollowTheFirstClipOfTheLayer) {
    animator->Play("Walk", 0, 0);
    Frame();
    int runs = 0;
    // The walk clip is already playing at 0.125, so the wait has met it, and a change to another
    // clip counts as leaving it early.
    handler->AddClipEvent("walk", [&runs] { ++runs; }, 0.5f, 0, true);
    animator->Play("Empty");  // no clip: neither a match nor a change
    Frame(3);
    EXPECT_EQ(runs, 0);
    animator->Play("Idle");  // another clip
    Frame();
    EXPECT_EQ(runs, 1);

    // The next three frames look at 0.125, 0.25 and 0.375, and the fourth at 0.5.
    handler->AddClipEvent("idle", [&runs] { ++runs; }, 0.5f, 0, false);  // at 0.125
    Frame(3);
    EXPECT_EQ(runs, 1);
    Frame();
    EXPECT_EQ(runs, 2);
    handler->AddClipEvent("walk", nullptr, 0, 0, true);
}

}  // namespace
