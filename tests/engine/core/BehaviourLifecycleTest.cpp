/*
 * Pins down when a behaviour's callbacks run, from Awake to OnDestroy, and what activation,
 * reparenting, destruction, exceptions and pausing do to them. Recorder components write each
 * callback to the log shared through EngineTest, and their hooks, such as onUpdate, change the
 * scene from inside a callback. A test sets up objects, often clears the log, makes one change or
 * steps some frames, and compares the whole log, so an extra or missing call fails as surely as a
 * wrong order. Ref handles tell whether an object is still alive, which a raw pointer cannot.
 */
#include "EngineFixture.h"

#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <stdexcept>

using engine::GameObject;
using engine::Object;
using engine::Ref;
using enginetest::EngineTest;
using enginetest::Recorder;
using Log = std::vector<std::string>;

namespace {

class LifecycleTest : public EngineTest {};

TEST_F(LifecycleTest, FullLifeOfABehaviourInOrder) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Recorder>();
    EXPECT_EQ(log, (Log{"A.Awake", "A.OnEnable"}));  // inside AddComponent
    log.clear();

    // Start is not part of AddComponent; it comes in the first frame, ahead of that frame's fixed
    // step.
    Step();
    EXPECT_EQ(log, (Log{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
    log.clear();

    Object::Destroy(go);
    EXPECT_TRUE(log.empty());  // deferred to the end of the frame
    Step();
    EXPECT_EQ(log, (Log{"A.FixedUpdate", "A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
}

TEST_F(LifecycleTest, AwakeWaitsForTheFirstActivation) {
    GameObject* go = GameObject::Create("A");
    // The object has to be inactive before the components are added, or Awake would run inside
    // AddComponent, before the labels are set.
    go->SetActive(false);
    auto* first = go->AddComponent<Recorder>();
    first->label = "1";
    go->AddComponent<Recorder>()->label = "2";
    Step();
    EXPECT_TRUE(log.empty());

    go->SetActive(true);  // each behaviour gets Awake and OnEnable before the next one
    EXPECT_EQ(log, (Log{"1.Awake", "1.OnEnable", "2.Awake", "2.OnEnable"}));
    log.clear();

    go->SetActive(false);
    go->SetActive(true);  // Awake only once
    EXPECT_EQ(log, (Log{"1.OnDisable", "2.OnDisable", "1.OnEnable", "2.OnEnable"}));
}

// Enabling and disabling inside Awake sends nothing by itself. The state is looked at once Awake
// has returned, so the two switches give a single OnEnable and no OnDisable.
TEST_F(LifecycleTest, OnEnableFollowsAwakeEvenWhenAwakeTogglesTheBehaviour) {
    GameObject* go = GameObject::Create("A");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->onAwake = [r] {
        r->SetEnabled(false);
        r->SetEnabled(true);
        log.push_back("A.AwakeEnds");
    };
    go->SetActive(true);
    EXPECT_EQ(log, (Log{"A.Awake", "A.AwakeEnds", "A.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourIsAwokenButNotStartedUntilEnabled) {
    GameObject* go = GameObject::Create("A");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->SetEnabled(false);
    // Awake depends on the object being active, while OnEnable and Start also need the behaviour
    // to be enabled.
    go->SetActive(true);
    Step();
    EXPECT_EQ(log, (Log{"A.Awake"}));
    EXPECT_FALSE(r->IsActiveAndEnabled());
    log.clear();

    r->SetEnabled(true);
    Step();
    // Switching off and on again repeats OnDisable and OnEnable, but Start has had its one run and
    // is missing from the second frame.
    r->SetEnabled(false);
    r->SetEnabled(true);
    Step();
    EXPECT_EQ(log, (Log{"A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate", "A.OnDisable",
                        "A.OnEnable", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, ActivationPropagatesThroughTheHierarchy) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent->transform());
    GameObject* grandchild = GameObject::Create("G", child->transform());
    for (GameObject* go : {parent, child, grandchild}) go->AddComponent<Recorder>()->recordUpdates = false;
    log.clear();

    parent->SetActive(false);
    EXPECT_EQ(log, (Log{"P.OnDisable", "C.OnDisable", "G.OnDisable"}));
    // ActiveSelf is the object's own switch and keeps its value when a parent goes off;
    // ActiveInHierarchy also needs every ancestor to be on.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    log.clear();

    child->SetActive(false);  // no change in the hierarchy: nothing runs
    EXPECT_TRUE(log.empty());
    // The child's own switch is now off, so the activation stops there and the grandchild below it
    // stays inactive too.
    parent->SetActive(true);
    EXPECT_EQ(log, (Log{"P.OnEnable"}));
    EXPECT_FALSE(grandchild->ActiveInHierarchy());
    log.clear();

    child->SetActive(true);
    EXPECT_EQ(log, (Log{"C.OnEnable", "G.OnEnable"}));
    EXPECT_TRUE(grandchild->ActiveInHierarchy());
}

TEST_F(LifecycleTest, ReparentingChangesActivation) {
    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    GameObject* onCreated = GameObject::Create("C", off->transform());
    onCreated->AddComponent<Recorder>();
    EXPECT_TRUE(log.empty());  // created under an inactive parent: not awoken yet

    // With no parent only the object's own switch counts, and that was on all along, so the
    // held-back Awake runs now.
    onCreated->transform()->SetParent(nullptr);
    EXPECT_EQ(log, (Log{"C.Awake", "C.OnEnable"}));
    log.clear();
    // Moving under an inactive parent acts like a deactivation; the object itself lives on and
    // gets no OnDestroy.
    onCreated->transform()->SetParent(off->transform());
    EXPECT_EQ(log, (Log{"C.OnDisable"}));
}

// The active state of the whole subtree is settled before the first callback runs, so the parent's
// OnDisable already finds the child inactive although the child's own OnDisable comes later.
TEST_F(LifecycleTest, CallbacksSeeTheFinalHierarchyState) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent->transform());
    auto* p = parent->AddComponent<Recorder>();
    child->AddComponent<Recorder>();
    // Starts as true, so the check below also fails if the callback does not run.
    bool childActiveSeen = true;
    p->onDisable = [&] { childActiveSeen = child->ActiveInHierarchy(); };
    parent->SetActive(false);
    EXPECT_FALSE(childActiveSeen);

    // A callback that reverses the change leaves every behaviour in line with the end state.
    p->onDisable = nullptr;
    // The parent's OnEnable comes before the child's, so the child is switched off before its turn
    // and must not get an OnEnable that is out of date.
    p->onEnable = [&] { child->SetActive(false); };
    log.clear();
    parent->SetActive(true);
    EXPECT_EQ(log, (Log{"P.OnEnable"}));
    EXPECT_FALSE(child->GetComponent<Recorder>()->IsActiveAndEnabled());
}

TEST_F(LifecycleTest, StartRunsBeforeTheFirstUpdateOfBehavioursAddedMidFrame) {
    GameObject* spawner = GameObject::Create("S");
    auto* s = spawner->AddComponent<Recorder>();
    s->recordUpdates = false;
    GameObject* spawned = nullptr;
    s->onUpdate = [&] {
        // The hook runs in both frames; the check keeps it to one spawned object.
        if (!spawned) {
            spawned = GameObject::Create("N");
            spawned->AddComponent<Recorder>();
        }
    };
    Step();  // S starts; N is made during Update: awake now, no Update or LateUpdate this frame
    Step();
    // S.Start to N.OnEnable belong to the first frame, and N.Start onwards to the second. S does
    // not record its updates, which leaves N's calls easy to read.
    EXPECT_EQ(log, (Log{"S.Awake", "S.OnEnable", "S.Start", "N.Awake", "N.OnEnable", "N.Start", "N.FixedUpdate",
                        "N.Update", "N.LateUpdate"}));
}

TEST_F(LifecycleTest, BehaviourDestroyedDuringADispatchIsSkipped) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    auto* ra = a->AddComponent<Recorder>();
    b->AddComponent<Recorder>();
    Step();
    log.clear();
    // A was added first and updates first, so B is destroyed while the Update pass has yet to
    // reach it. Its OnDisable and OnDestroy run inside A's callback, and its Update and LateUpdate
    // are dropped.
    ra->onUpdate = [&] { Object::DestroyImmediate(b); };
    Step();
    EXPECT_EQ(log, (Log{"A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.OnDisable", "B.OnDestroy", "A.LateUpdate"}));
}

// Destruction goes over the subtree twice: first OnDisable for parent and child, then OnDestroy
// for both. Objects that are already inactive skip the first round, since they had their OnDisable
// earlier.
TEST_F(LifecycleTest, DestroyOrderAndWhatRuns) {
    struct Case {
        const char* what;
        bool immediate;
        bool activeBefore;
        Log expected;
    };
    const Case cases[] = {
        {"deferred, active", false, true, {"P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}},
        {"immediate, active", true, true, {"P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}},
        {"deactivated after awake", true, false, {"P.OnDestroy", "C.OnDestroy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* parent = GameObject::Create("P");
        GameObject* child = GameObject::Create("C", parent->transform());
        parent->AddComponent<Recorder>()->recordUpdates = false;
        child->AddComponent<Recorder>()->recordUpdates = false;
        Step();
        // The OnDisable calls made here are wiped by the clear below, so the expected list holds
        // just what the destruction adds.
        if (!c.activeBefore) parent->SetActive(false);
        Ref<GameObject> p(parent), ch(child);
        log.clear();
        if (c.immediate) {
            Object::DestroyImmediate(parent);
            EXPECT_FALSE(p);
        } else {
            Object::Destroy(parent);
            // A deferred destruction leaves parent and child alive until the end of the next
            // frame.
            EXPECT_TRUE(p && ch);
            Step();
        }
        EXPECT_FALSE(p || ch);
        EXPECT_EQ(log, c.expected);
    }
}

// OnDestroy is the counterpart of Awake: a behaviour that was never awoken has nothing to undo.
// One that was awoken and then deactivated does get the call.
TEST_F(LifecycleTest, NeverActivatedBehaviourGetsNoOnDestroy) {
    GameObject* go = GameObject::Create("A");
    go->SetActive(false);
    go->AddComponent<Recorder>();
    Object::DestroyImmediate(go);
    EXPECT_TRUE(log.empty());
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    Ref<Recorder> ref(r);
    Object::Destroy(r);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    // The component left is the one the object had from its creation.
    EXPECT_EQ(go->ComponentCount(), 1);
    EXPECT_EQ(log.back(), "A.OnDestroy");
}

// The delay is used up by scaled time. Four steps make 0.08 s, ten frozen steps add nothing, and
// two more reach 0.12 s, clearly past 0.1 s, so rounding in the sum cannot decide the result.
TEST_F(LifecycleTest, DelayedDestroyCountsGameTime) {
    GameObject* go = GameObject::Create("A");
    Ref<GameObject> ref(go);
    Object::Destroy(go, 0.1f);
    Step(4);  // 0.08 s
    EXPECT_TRUE(ref);
    engine::Time::SetTimeScale(0);
    Step(10);
    EXPECT_TRUE(ref);
    engine::Time::SetTimeScale(1);
    Step(2);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyRequestedInOnDestroyRunsInTheSamePass) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    // B is queued while the destruction pass is already running, and that pass has to go on until
    // the queue is empty rather than leave B for the next frame.
    a->AddComponent<Recorder>()->onDestroy = [b] { Object::Destroy(b); };
    Ref<GameObject> rb(b);
    Object::Destroy(a);
    Step();
    EXPECT_FALSE(rb);
}

// While a subtree is being destroyed its shape is fixed: nothing can leave it, join it or be added
// to it. Each attempt returns without effect, and the other object stays a root and outlives the
// parent.
TEST_F(LifecycleTest, DestroyingDuringDestructionIsRefused) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent->transform());
    GameObject* other = GameObject::Create("O");
    auto* r = parent->AddComponent<Recorder>();
    r->onDestroy = [&] {
        Object::DestroyImmediate(child);         // already going: ignored
        child->transform()->SetParent(nullptr);  // the dying subtree is frozen
        EXPECT_EQ(child->AddComponent<Recorder>(), nullptr);
        other->transform()->SetParent(parent->transform());
    };
    engine::LogCapture capture;
    Object::DestroyImmediate(parent);
    EXPECT_EQ(other->transform()->Parent(), nullptr);
    EXPECT_TRUE(capture.Contains("being destroyed", engine::LogType::Error));
}

// The parent cannot go at once while its child is in the middle of its own destruction, so even
// DestroyImmediate is put off to the end of the frame. The child's callbacks are not repeated when
// the parent goes.
TEST_F(LifecycleTest, DestroyingAnAncestorFromADyingChildFinishesAtTheEndOfTheFrame) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent->transform());
    parent->AddComponent<Recorder>()->recordUpdates = false;
    child->AddComponent<Recorder>()->onDestroy = [parent] { Object::DestroyImmediate(parent); };
    Ref<GameObject> p(parent);
    log.clear();
    Object::DestroyImmediate(child);
    EXPECT_TRUE(p);
    EXPECT_EQ(log, (Log{"C.OnDisable", "C.OnDestroy"}));
    Step();
    EXPECT_FALSE(p);
    // The parent had not seen a frame before, so it still gets its Start in the frame that ends
    // with its destruction.
    EXPECT_EQ(log, (Log{"C.OnDisable", "C.OnDestroy", "P.Start", "P.OnDisable", "P.OnDestroy"}));
}

TEST_F(LifecycleTest, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    a->AddComponent<Recorder>()->onUpdate = [] { throw std::runtime_error("boom"); };
    b->AddComponent<Recorder>();
    engine::LogCapture capture;
    Step();
    EXPECT_TRUE(capture.Contains("boom", engine::LogType::Error));
    // B.LateUpdate as the last entry shows that the exception stopped neither the later behaviours
    // nor the later phases.
    EXPECT_EQ(log.back(), "B.LateUpdate");
}

TEST_F(LifecycleTest, ApplicationPauseReachesRunningBehaviours) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    a->AddComponent<Recorder>();
    b->AddComponent<Recorder>()->SetEnabled(false);
    log.clear();
    engine::Application::SetPaused(true);
    // The second call changes nothing, so there is one Pause and not two. The callbacks run inside
    // SetPaused, without a frame.
    engine::Application::SetPaused(true);
    engine::Application::SetPaused(false);
    EXPECT_EQ(log, (Log{"A.Pause", "A.Resume"}));
}

// Adds one tick on starting and one for each frame it is resumed in, and never ends by itself. The
// counter belongs to the caller and has to outlive the routine.
engine::Routine Ticker(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await engine::NextFrame{};
    }
}

// Routines end with their behaviour's running state, its object's activity, or by hand.
TEST_F(LifecycleTest, RoutinesStopWithTheirBehaviour) {
    struct Case {
        const char* what;
        void (*stop)(GameObject* parent, GameObject* child, Recorder* r, const engine::Coroutine& c);
        // Three is the count before the stop: one tick inside StartCoroutine and one in each of
        // two frames. A way of stopping that acts at once adds none, while the deferred Destroy
        // lets one more frame tick and gives 4.
        int ticksAfter = 3;
    };
    const Case cases[] = {
        {"behaviour disabled", [](GameObject*, GameObject*, Recorder* r, const engine::Coroutine&) { r->SetEnabled(false); }},
        {"object deactivated", [](GameObject*, GameObject* c, Recorder*, const engine::Coroutine&) { c->SetActive(false); }},
        {"parent deactivated", [](GameObject* p, GameObject*, Recorder*, const engine::Coroutine&) { p->SetActive(false); }},
        {"behaviour destroyed", [](GameObject*, GameObject*, Recorder* r, const engine::Coroutine&) { Object::Destroy(r); }, 4},  // at the end of the next frame
        {"object destroyed", [](GameObject*, GameObject* c, Recorder*, const engine::Coroutine&) { Object::DestroyImmediate(c); }},
        {"StopAllCoroutines", [](GameObject*, GameObject*, Recorder* r, const engine::Coroutine&) { r->StopAllCoroutines(); }},
        {"StopCoroutine", [](GameObject*, GameObject*, Recorder* r, const engine::Coroutine& c) { r->StopCoroutine(c); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Application::Shutdown();
        GameObject* parent = GameObject::Create("P");
        GameObject* child = GameObject::Create("C", parent->transform());
        auto* r = child->AddComponent<Recorder>();
        int ticks = 0;
        const engine::Coroutine handle = r->StartCoroutine(Ticker(&ticks));
        EXPECT_EQ(ticks, 1);  // the first step runs inside StartCoroutine
        Step(2);
        EXPECT_EQ(ticks, 3);
        c.stop(parent, child, r, handle);
        Step(2);
        EXPECT_EQ(ticks, c.ticksAfter);
        // The handle can still be asked after its behaviour or object has been destroyed.
        EXPECT_FALSE(handle.IsRunning());
    }
}

TEST_F(LifecycleTest, DisabledBehaviourOnAnActiveObjectStartsRoutinesButAnInactiveObjectRefuses) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    r->SetEnabled(false);
    int ticks = 0;
    // A routine needs an active object, not an enabled behaviour. Only the change from enabled to
    // disabled stops routines that are already running.
    EXPECT_TRUE(r->StartCoroutine(Ticker(&ticks)).IsRunning());
    // This stops the routine started above, so neither of the two frames below adds a tick.
    go->SetActive(false);
    engine::LogCapture capture;
    // The refusal comes before the routine's first step; otherwise ticks would reach 2.
    EXPECT_FALSE(r->StartCoroutine(Ticker(&ticks)).IsRunning());
    EXPECT_TRUE(capture.Contains("inactive", engine::LogType::Error));
    Step(2);
    EXPECT_EQ(ticks, 1);
}

}  // namespace
