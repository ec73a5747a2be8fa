/*
 * Checks the Animator against small controllers written as JSON: loading, parameters, transitions,
 * events, layers and lifetime. Most tests put a refinery controller on a fresh rig, set
 * parameters, run a fixed number of frames and compare state, normalised time and received events.
 * Normalised time counts loops, so 2.5 means half-way through the third pass. A transition taken
 * in a frame enters its destination at 0, and time starts to count from the next frame.
 */
#include "AnimationFixture.h"

#include "engine/core/Debug.h"
#include "engine/core/Ref.h"

#include <cmath>
#include <type_traits>

using engine::Animator;
using engine::GameObject;
using engine::AnimatorController;
using engine::LogCapture;
using engine::LogType;
using Strings = std::vector<std::string>;

namespace animtest {
namespace {

// Evaluated while compiling, so a change to the hash breaks the build. Ids are signed, hence the
// cast of the unsigned constant.
static_assert(Animator::StringToHash("The quick brown fox jumps over the lazy dog") == static_cast<int>(0x414FA339u));
static_assert(Animator::StringToHash("") == 0);

constexpr float DT = 0.125f;  // exact in binary, so times add up exactly

// Loads the shared controller afresh for each test.
class AnimatorTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        refinery = Load(REFINERY);
    }
    // Owns the controller. An animator does not keep it alive, so it has to outlast the rigs that
    // use it.
    std::unique_ptr<AnimatorController> refinery;
};

TEST_F(AnimatorTest, LoadsTheDocument) {
    ASSERT_EQ(refinery->layers.size(), 2u);
    // Refine lists its event at 0.75 before the one at 0.25, and loading keeps that order. They
    // are still sent by time, as the tests below show.
    EXPECT_EQ(refinery->layers[0].states[1].events[0].stringParameter, "B");
    EXPECT_EQ(refinery->parameters[1].type, engine::AnimatorControllerParameterType::Trigger);

    Rig rig = MakeRig(refinery.get());
    Animator& a = *rig.animator;
    EXPECT_EQ(a.LayerCount(), 2);
    EXPECT_EQ(a.GetLayerName(1), "Marker");
    EXPECT_EQ(a.GetLayerIndex("Marker"), 1);
    EXPECT_EQ(a.ParameterCount(), 5);
    EXPECT_EQ(a.GetParameter(2).name, "Stage");
    // Defaults, by name and by id.
    EXPECT_EQ(a.GetInteger("Stage"), 2);
    EXPECT_FLOAT_EQ(a.GetFloat(Animator::StringToHash("SpeedZ")), 0.5f);
    EXPECT_FALSE(a.GetBool("Working"));
    // Default states are current at once, before any frame.
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // A state answers to its short name and to the name with its layer in front.
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Idle"));
    EXPECT_FALSE(a.GetCurrentAnimatorStateInfo(0).IsName("Refine"));
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(1).IsName("Visible"));
    // The same id is looked up per layer: Hit exists on layer 0 and not on layer 1.
    EXPECT_TRUE(a.HasState(0, Animator::StringToHash("Hit")));
    EXPECT_FALSE(a.HasState(1, Animator::StringToHash("Hit")));
}

// The document has one flaw of each kind. The flawed pieces are reported and dropped, and the rest
// remains usable.
TEST_F(AnimatorTest, DocumentProblemsAreLoggedAndLeftOut) {
    LogCapture capture;
    auto controller = Load(R"({"parameters": [{"name": "Go", "type": "Bool"}, {"name": "Go", "type": "Int"},
                                              {"name": "Level", "type": "Float"}],
      "layers": [{"name": "L", "defaultState": "Nowhere", "states": [
        {"name": "A", "transitions": [{"destination": "Missing", "conditions": [{"mode": "If", "parameter": "Go"}]},
                                      {"destination": "B", "conditions": [{"mode": "If", "parameter": "Unknown"}]},
                                      {"destination": "B", "conditions": [{"mode": "Equals", "parameter": "Level"}]},
                                      {"destination": "B"}]},
        {"name": "B", "events": [{"time": 3, "functionName": "Log"}]}]}]})");
    EXPECT_TRUE(capture.Contains("parameter 'Go' is declared twice", LogType::Warning));
    EXPECT_TRUE(capture.Contains("default state 'Nowhere'", LogType::Warning));
    EXPECT_TRUE(capture.Contains("unknown state 'Missing'", LogType::Error));
    EXPECT_TRUE(capture.Contains("unknown parameter 'Unknown'", LogType::Error));
    EXPECT_TRUE(capture.Contains("tests parameter 'Level'", LogType::Error));
    EXPECT_TRUE(capture.Contains("is moved into [0, 1]", LogType::Warning));

    Rig rig = MakeRig(controller.get());
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("A"));  // the first state
    // Of two parameters with the same name the first declaration counts, so Go stays a Bool.
    EXPECT_EQ(rig.animator->GetParameter(0).type, engine::AnimatorControllerParameterType::Bool);
    // With Go true the first transition's condition would hold, so staying in A shows that it was
    // dropped for its missing destination. The last transition has neither condition nor exit time
    // and is not taken either.
    rig.animator->SetBool("Go", true);
    rig.animator->SetFloat("Level", 0);
    Frame(DT, 4);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("A"));  // no transition can be taken

    // The text is valid JSON but its root is a list, which yields no controller at all.
    EXPECT_EQ(AnimatorController::FromJson("[1, 2]"), nullptr);
    EXPECT_TRUE(capture.Contains("Animator controller could not be read", LogType::Error));
}

// A refused call logs a warning and changes nothing. A getter for an unknown parameter returns 0.
TEST_F(AnimatorTest, ParametersOfTheWrongNameOrTypeAreRefused) {
    Rig rig = MakeRig(refinery.get());
    LogCapture capture;
    rig.animator->SetFloat("Nope", 1);
    EXPECT_TRUE(capture.Contains("Parameter 'Nope' does not exist.", LogType::Warning));
    // An id cannot be turned back into a name, so the message shows the number.
    EXPECT_EQ(rig.animator->GetInteger(12345), 0);
    EXPECT_TRUE(capture.Contains("Parameter 'Hash 12345' does not exist.", LogType::Warning));
    rig.animator->SetFloat("Stage", 7);
    EXPECT_TRUE(capture.Contains("Parameter 'Stage' is a Int parameter", LogType::Warning));
    // Still the default from the document, not the 7 that was refused.
    EXPECT_EQ(rig.animator->GetInteger("Stage"), 2);
    // Bools and triggers share their setters.
    rig.animator->SetBool("Hit", true);
    EXPECT_TRUE(rig.animator->GetBool("Hit"));
    rig.animator->ResetTrigger("Hit");
    EXPECT_FALSE(rig.animator->GetBool("Hit"));
    rig.animator->SetTrigger("Working");
    EXPECT_TRUE(rig.animator->GetBool("Working"));
}

TEST_F(AnimatorTest, BoolTransitionsAndLoopingTime) {
    Rig rig = MakeRig(refinery.get());
    Animator& a = *rig.animator;
    a.SetBool("Working", true);
    // This frame takes the transition and leaves Refine at 0, which gives the counts below a clean
    // start.
    Frame(DT);
    auto info = a.GetCurrentAnimatorStateInfo(0);
    ASSERT_TRUE(info.IsName("Refine"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0);
    EXPECT_FLOAT_EQ(info.length, 2);
    EXPECT_TRUE(info.loop);

    Frame(DT, 40);  // 5 s of a 2 s loop: whole loops plus the fraction
    info = a.GetCurrentAnimatorStateInfo(0);
    // 40 frames of 0.125 s are 5 s, and 5 / 2 = 2.5 loops.
    EXPECT_FLOAT_EQ(info.normalizedTime, 2.5f);
    EXPECT_FLOAT_EQ(info.normalizedTime - std::floor(info.normalizedTime), 0.5f);
    // A lies at 0.25 and B at 0.75 of a loop. Up to 2.5 that passes 0.25, 0.75, 1.25, 1.75 and
    // 2.25, so the third B is still to come.
    EXPECT_EQ(rig.log->got, (Strings{"A", "B", "A", "B", "A"}));

    a.SetBool("Working", false);
    Frame(DT);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

// A single long frame must send the same events as many short ones, in the same order.
TEST_F(AnimatorTest, SeveralEventsInOneLongFrameComeInOrder) {
    Rig rig = MakeRig(refinery.get());
    rig.animator->SetBool("Working", true);
    Frame(DT);
    ASSERT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Refine"));
    std::vector<float> seen;
    rig.log->onEvent = [&](const std::string&) { seen.push_back(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime); };
    // 4.5 s is above the usual limit for a frame, so the Frame helper raises that limit first and
    // TearDown puts it back.
    Frame(4.5f);  // 0 -> 2.25 loops; the event at 2.25 is reached exactly
    EXPECT_EQ(rig.log->got, (Strings{"A", "B", "A", "B", "A"}));
    ASSERT_EQ(seen.size(), 5u);
    // Time is advanced in full before the first event goes out, so even the A that belongs to 0.25
    // sees 2.25.
    EXPECT_FLOAT_EQ(seen.front(), 2.25f);  // receivers see the animator as it is after the frame
}

// Sixteen frames are 2 s, one whole loop of Refine, which would send both A and B if the animator
// were running.
TEST_F(AnimatorTest, NoEventsWhileDisabledOrInactive) {
    Rig rig = MakeRig(refinery.get());
    Animator& a = *rig.animator;
    a.SetBool("Working", true);
    Frame(DT);
    a.SetEnabled(false);
    Frame(DT, 16);
    EXPECT_TRUE(rig.log->got.empty());
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0);  // did not advance
    // A direct call to Update is held back by the disabled state as well.
    a.Update(1.0f);  // nor by hand
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
    EXPECT_TRUE(a.GetBool("Working"));  // kept its parameters

    a.SetEnabled(true);
    // 0.5 s of a 2 s loop is 0.25, exactly the place of A. The time spent disabled is not made up
    // for.
    Frame(DT, 4);  // 0.25 loops
    EXPECT_EQ(rig.log->got, (Strings{"A"}));

    // Deactivating the object stops the events just as disabling the component does.
    rig.go->SetActive(false);
    Frame(DT, 16);
    EXPECT_EQ(rig.log->got, (Strings{"A"}));
}

// By default, switching the object off and on returns states and parameters to their defaults:
// Idle, Stage 2, Working false. With the flag set, Refine, 5 and true survive.
TEST_F(AnimatorTest, DeactivationResetsUnlessKept) {
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        Rig rig = MakeRig(refinery.get());
        Animator& a = *rig.animator;
        a.keepAnimatorStateOnDisable = keep;
        a.SetBool("Working", true);
        a.SetInteger("Stage", 5);
        Frame(DT, 3);
        rig.go->SetActive(false);
        rig.go->SetActive(true);
        EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).IsName("Refine"), keep);
        EXPECT_EQ(a.GetInteger("Stage"), keep ? 5 : 2);
        EXPECT_EQ(a.GetBool("Working"), keep);
        // Removes this round's rig before the next round builds its own.
        engine::Object::DestroyImmediate(rig.go);
    }
}

// Follows one trigger that is taken at once and a second that has to wait through a state and a
// transition before it is used.
TEST_F(AnimatorTest, TriggersAreConsumedByTheTransitionThatTestsThem) {
    Rig rig = MakeRig(refinery.get());
    Animator& a = *rig.animator;
    a.SetTrigger("Hit");
    Frame(DT);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Hit"));
    // Taking the transition has reset the trigger.
    EXPECT_FALSE(a.GetBool("Hit"));
    // Another Hit while in Hit: the any-state transition does not lead back to the state
    // itself, so the trigger waits.
    a.SetTrigger("Hit");
    // Three frames are 0.375 s, and 0.375 / 0.5 = 0.75.
    Frame(DT, 3);  // 0.75 of the 0.5 s clip
    EXPECT_TRUE(a.GetBool("Hit"));
    EXPECT_TRUE(rig.log->got.empty());

    Frame(DT);  // reaches 1: the event at the end, then the exit-time transition of 0.2 s
    EXPECT_EQ(rig.log->got, (Strings{"FinishAction"}));
    EXPECT_TRUE(a.IsInTransition(0));
    EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).IsName("Idle"));
    // This is Hit's own transition back to Idle, not the any-state one that led into Hit.
    EXPECT_FALSE(a.GetAnimatorTransitionInfo(0).anyState);
    EXPECT_FLOAT_EQ(a.GetAnimatorTransitionInfo(0).duration, 0.2f);
    Frame(DT);  // the transition cannot be interrupted: the trigger still waits
    EXPECT_TRUE(a.IsInTransition(0));
    EXPECT_TRUE(a.GetBool("Hit"));
    // The transition began at 0 in the frame before, so one frame gives 0.125 / 0.2 = 0.625.
    EXPECT_FLOAT_EQ(a.GetAnimatorTransitionInfo(0).normalizedTime, 0.625f);

    // 0.25 s is past the 0.2 s duration. Idle is reached and left within this one frame, so it is
    // not seen as the current state.
    Frame(DT);  // the transition ends in Idle; the waiting trigger is taken at once
    EXPECT_FALSE(a.IsInTransition(0));
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Hit"));
    EXPECT_FALSE(a.GetBool("Hit"));
}

// Covers a state that does not loop: its time runs on past 1 while its events are sent once.
TEST_F(AnimatorTest, NonLoopingTimeGrowsPastOneAndFiresOnce) {
    const auto controller = Load(R"({"layers": [{"name": "L", "states": [
        {"name": "Once", "clip": "c", "length": 1, "speed": 2,
         "events": [{"time": 0, "functionName": "Log", "stringParameter": "start"},
                    {"time": 0.5, "functionName": "Log", "stringParameter": "mid"}]}]}]})");
    Rig rig = MakeRig(controller.get());
    auto info = rig.animator->GetCurrentAnimatorStateInfo(0);
    // 1 s at speed 2 plays in 0.5 s.
    EXPECT_FLOAT_EQ(info.length, 0.5f);  // the clip's length over the state's speed
    EXPECT_FLOAT_EQ(info.speed, 2);
    Frame(DT, 16);  // 2 s at speed 2
    // 2 s / 0.5 s = 4. The first frame passes the event at 0, so "start" is sent although the
    // state was current from the beginning.
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 4);
    EXPECT_EQ(rig.log->got, (Strings{"start", "mid"}));
    // The animator's own speed scales everything.
    rig.animator->speed = 0.5f;
    Frame(DT, 4);
    // Half speed turns 0.5 s into 0.25 s, and 0.25 / 0.5 adds 0.5 to the 4 from before.
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 4.5f);
}

// On a loop the exit time comes round in each pass: 0.5, 1.5 and so on. A condition that becomes
// true after 0.5 has to wait for 1.5.
TEST_F(AnimatorTest, ExitTimeOnALoopWaitsForTheNextPass) {
    const auto controller = Load(R"({"parameters": [{"name": "Go", "type": "Bool"}],
      "layers": [{"name": "L", "states": [
        {"name": "Loop", "clip": "c", "length": 1, "loop": true,
         "transitions": [{"destination": "Done", "hasExitTime": true, "exitTime": 0.5,
                          "conditions": [{"mode": "If", "parameter": "Go"}]}]},
        {"name": "Done"}]}]})");
    Rig rig = MakeRig(controller.get());
    Animator& a = *rig.animator;
    // Loop is the first state and current without an entering frame, so six frames make exactly
    // 0.75.
    Frame(DT, 6);  // 0.75: past the exit time of the first loop
    a.SetBool("Go", true);
    Frame(DT, 5);  // up to 1.375
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Loop"));
    // The twelfth frame reaches 1.5 exactly, and that is enough.
    Frame(DT);  // passes 1.5
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Done"));
}

// Hide is tested on the Marker layer alone, so layer 1 blends while layer 0 stays in Idle.
TEST_F(AnimatorTest, LayersRunTheirOwnMachines) {
    Rig rig = MakeRig(refinery.get());
    Animator& a = *rig.animator;
    a.SetTrigger("Hide");
    Frame(DT);
    EXPECT_TRUE(a.IsInTransition(1));
    EXPECT_FALSE(a.IsInTransition(0));
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(1).IsName("Visible"));
    EXPECT_TRUE(a.GetNextAnimatorStateInfo(1).IsName("Marker.Invisible"));
    EXPECT_FALSE(a.GetNextAnimatorStateInfo(0).IsName("Marker.Invisible"));  // none on layer 0

    Frame(DT);  // the destination's first advance passes its event at 0
    EXPECT_EQ(rig.log->got, (Strings{"Hidden"}));
    auto current = a.GetCurrentAnimatorClipInfo(1);
    auto next = a.GetNextAnimatorClipInfo(1);
    ASSERT_EQ(current.size(), 1u);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(current[0].clipName, "shown");
    EXPECT_EQ(next[0].clipName, "hidden");
    EXPECT_NEAR(current[0].weight + next[0].weight, 1, 1e-6);
    // The weight of the incoming clip is the finished share of the transition, one frame of 0.125
    // s out of 0.3 s. The outgoing clip has the rest, so the two add up to 1.
    EXPECT_NEAR(next[0].weight, 0.125f / 0.3f, 1e-6);

    // The transition has now run for 0.375 s, past its 0.3 s.
    Frame(DT, 2);
    EXPECT_FALSE(a.IsInTransition(1));
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(1).IsName("Invisible"));
    EXPECT_EQ(a.GetNextAnimatorClipInfoCount(1), 0);

    LogCapture capture;
    // The document has layers 0 and 1. Asking for another one logs an error and gives an empty
    // answer.
    EXPECT_FALSE(a.IsInTransition(2));
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo(-1).shortNameHash, 0);
    EXPECT_TRUE(capture.Contains("Invalid Layer Index '2'", LogType::Error));
}

TEST_F(AnimatorTest, StatesWithoutClipPlayNoClip) {
    const auto controller = Load(R"({"layers": [{"name": "L", "states": [{"name": "Empty"}]}]})");
    Rig rig = MakeRig(controller.get());
    EXPECT_EQ(rig.animator->GetCurrentAnimatorClipInfoCount(0), 0);
    Frame(DT, 4);
    // 4 * 0.125 s = 0.5 s, half of the one second assumed when there is no clip.
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);  // counted over 1 s
}

TEST_F(AnimatorTest, PlayAndRebind) {
    Rig rig = MakeRig(refinery.get());
    Animator& a = *rig.animator;
    // Layer -1 leaves it to the animator to find the layer with that state. The state is current
    // at once, without a frame in between.
    a.Play("Refine", -1, 0.5f);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Refine"));
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    // With Working false, Refine's own transition would lead back to Idle in the next frame.
    a.SetBool("Working", true);  // keep it there
    Frame(DT, 2);
    a.Play("Refine");  // already current: goes on
    // Two frames add 0.25 / 2 = 0.125 to the 0.5 it started from. Playing the current state again
    // has not set it back.
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.625f);
    // The id of the full name, layer included, leads to layer 1.
    a.Play(Animator::StringToHash("Marker.Invisible"));
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(1).IsName("Invisible"));

    LogCapture capture;
    a.Play("Nowhere");
    EXPECT_TRUE(capture.Contains("state could not be found", LogType::Warning));

    // Returns both layers to their default states and the parameters to their defaults.
    a.Rebind();
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(1).IsName("Visible"));
    EXPECT_FALSE(a.GetBool("Working"));
}

// Advances between the update routines and LateUpdate.
class PhaseProbe : public engine::Behaviour {
public:
    // Must be set before the first frame, as both methods below use it unchecked.
    Animator* animator = nullptr;
    std::vector<float> updates, lateUpdates;

protected:
    void Update() override { updates.push_back(animator->GetCurrentAnimatorStateInfo(0).normalizedTime); }
    void LateUpdate() override { lateUpdates.push_back(animator->GetCurrentAnimatorStateInfo(0).normalizedTime); }
};

// Idle lasts 1 s, so a frame of 0.25 s adds 0.25. Update still sees the value from the frame
// before, and LateUpdate sees the new one.
TEST_F(AnimatorTest, AdvancesBetweenUpdateAndLateUpdate) {
    Rig rig = MakeRig(refinery.get());
    auto* probe = rig.go->AddComponent<PhaseProbe>();
    probe->animator = rig.animator;
    Frame(0.25f, 2);
    EXPECT_EQ(probe->updates, (std::vector<float>{0.0f, 0.25f}));
    EXPECT_EQ(probe->lateUpdates, (std::vector<float>{0.25f, 0.5f}));
}

// Both rigs share one controller, yet their times differ: the running state belongs to the
// animator and not to the controller.
TEST_F(AnimatorTest, UnscaledAnimatorsRunWhileTimeStands) {
    Rig normal = MakeRig(refinery.get(), "Normal");
    Rig unscaled = MakeRig(refinery.get(), "Unscaled");
    unscaled.animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    engine::Time::SetTimeScale(0);
    Frame(DT, 2);
    EXPECT_FLOAT_EQ(normal.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
    // Two frames of 0.125 s over Idle's 1 s, although game time stands still.
    EXPECT_FLOAT_EQ(unscaled.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
}

TEST_F(AnimatorTest, ReceiversThatStopTheAnimatorEndTheFramesEvents) {
    Rig rig = MakeRig(refinery.get());
    rig.animator->SetBool("Working", true);
    Frame(DT);
    rig.log->onEvent = [&](const std::string&) { rig.animator->SetEnabled(false); };
    // Without the receiver this frame would send five events, as in the test above. The first one
    // disables the animator, and the other four are dropped.
    Frame(4.5f);
    EXPECT_EQ(rig.log->got, (Strings{"A"}));

    // Destroying the object from a receiver is safe.
    Rig other = MakeRig(refinery.get(), "Other");
    other.animator->SetBool("Working", true);
    Frame(DT);
    engine::GameObject* go = other.go;
    other.log->onEvent = [go](const std::string&) { engine::Object::DestroyImmediate(go); };
    // A Ref tests false once its object is destroyed, so the check afterwards does not touch the
    // dead pointer.
    const engine::Ref<engine::GameObject> handle(go);
    Frame(4.5f);
    EXPECT_FALSE(handle);
}

// The object is built by hand because MakeRig would add an EventLog, and that would receive the
// event.
TEST_F(AnimatorTest, EventsWithoutReceiverAreReported) {
    engine::GameObject* go = engine::GameObject::Create("Bare");
    auto* a = go->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(refinery.get());
    a->SetBool("Working", true);
    Frame(DT);
    LogCapture capture;
    // 1 s is half a loop of Refine and passes the event at 0.25.
    Frame(1.0f);
    EXPECT_TRUE(capture.Contains("AnimationEvent 'Log' on state 'Refine' has no receiver!", LogType::Error));
}

TEST_F(AnimatorTest, AFreedControllerStopsTheAnimator) {
    auto controller = Load(REFINERY);
    Rig rig = MakeRig(controller.get());
    rig.animator->SetBool("Working", true);
    // One frame to enter and two to advance leave Refine at 0.125, short of the first event at
    // 0.25. The log is therefore still empty when the controller goes.
    Frame(DT, 3);
    EXPECT_EQ(rig.animator->RuntimeAnimatorController(), controller.get());
    controller.reset();
    EXPECT_EQ(rig.animator->RuntimeAnimatorController(), nullptr);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Refine"));  // answers until its next frame
    // Enough time for a whole loop, so an empty log shows that nothing more was sent.
    Frame(DT, 16);
    EXPECT_FALSE(rig.animator->HasController());
    EXPECT_EQ(rig.animator->LayerCount(), 0);
    EXPECT_TRUE(rig.log->got.empty());
}

TEST_F(AnimatorTest, AControllerWrittenIntoItsFieldIsTakenUpOnAwake) {
    // What a document does: the object is built inactive and the fields are written directly.
    GameObject* go = GameObject::Create("FromDocument");
    go->SetActive(false);
    auto* a = go->AddComponent<Animator>();
    engine::ForEachField<Animator>([&](const auto& field) {
        using Member = typename std::decay_t<decltype(field)>::MemberType;
        // The fields are visited without naming them, so they are told apart by type: the
        // controller reference gets the controller and a float gets 2. The branches are chosen
        // while compiling, since an assignment that does not fit the member's type would not
        // build.
        if constexpr (std::is_same_v<Member, engine::Ref<AnimatorController>>) field.Of(*a) = refinery.get();
        if constexpr (std::is_same_v<Member, float>) field.Of(*a) = 2.0f;  // speed
    });
    // Writing the field does nothing by itself. The controller is taken up when the object becomes
    // active.
    EXPECT_FALSE(a->HasController());
    go->SetActive(true);
    EXPECT_TRUE(a->HasController());
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsName("Visible"));
    Frame(DT);
    // 0.125 s at speed 2 is 0.25 s of Idle's 1 s, so the written speed was taken up too.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);  // at speed 2
}

}  // namespace
}  // namespace animtest
