/*
 * Checks the application's frame loop by running whole frames and comparing what happened with an
 * exact count or list. The tests drive it through Step, RunHeadless or Run, while counters,
 * Recorder components and callbacks joined to the frame stages note what was called. Recorder and
 * Note write to the one log that EngineTest shares, so several tests clear it after their set-up
 * and compare just the frames that follow. The expected lists fix the order of stages, of places
 * within a stage and of resumed routines.
 */
#include "EngineFixture.h"

#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <cmath>
#include <stdexcept>

using engine::Application;
using engine::GameObject;
using engine::Object;
using engine::Subscription;
namespace Time = engine::Time;
using enginetest::EngineTest;
using enginetest::Recorder;
using Log = std::vector<std::string>;

namespace {

class ApplicationTest : public EngineTest {};

class Counter : public engine::Behaviour {
public:
    int fixedUpdates = 0;
    int updates = 0;
    // No step has a length of -1, so this value means that no fixed step has run yet.
    float lastFixedDelta = -1;

protected:
    void FixedUpdate() override {
        ++fixedUpdates;
        // Inside a fixed step DeltaTime has to give the fixed step length, not the frame's delta.
        lastFixedDelta = Time::DeltaTime();
    }
    void Update() override { ++updates; }
};

// A fixed step runs for each whole 0.02 s of game time. In the last case four frames of 0.5 s
// count as 1/3 s each, 1.333 s in all, and 1.333 / 0.02 = 66.7 gives 66 steps.
TEST_F(ApplicationTest, FixedStepsFollowScaledTime) {
    struct Case {
        float timeScale;
        float frameDelta;
        int frames;
        int fixedSteps;
        float gameTime;
    };
    const Case cases[] = {
        {1, 0.02f, 50, 50, 1.0f},       // one step a frame
        {2, 0.02f, 50, 100, 2.0f},      // twice as many at double speed
        {0, 0.02f, 50, 0, 0.0f},        // frozen
        {1, 1 / 60.0f, 60, 50, 1.0f},   // 60 frames a second, 50 steps
        {0.5f, 0.02f, 10, 5, 0.1f},     // every other frame
        {1, 0.5f, 4, 66, 4 / 3.0f},     // long frames are capped at the maximum delta (1/3 s)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << " dt " << c.frameDelta);
        // The totals checked below are absolute, so each case has to begin with no objects and
        // with the counts at zero.
        Application::Shutdown();
        Time::SetTimeScale(c.timeScale);
        auto* counter = GameObject::Create("C")->AddComponent<Counter>();
        EXPECT_EQ(Application::RunHeadless(c.frames, c.frameDelta), c.frames);
        EXPECT_EQ(Application::FixedStepCount(), c.fixedSteps);
        EXPECT_EQ(counter->fixedUpdates, c.fixedSteps);
        EXPECT_EQ(counter->updates, c.frames);
        EXPECT_NEAR(Time::Time(), c.gameTime, 1e-4);
        // The cap does not touch unscaled time: the last case expects 4 * 0.5 = 2 s here against
        // 1.333 s of game time.
        EXPECT_NEAR(Time::UnscaledTime(), c.frames * c.frameDelta, 1e-3);
        EXPECT_EQ(Time::FrameCount(), c.frames);
        // The frozen case runs no step and leaves lastFixedDelta at -1.
        if (c.fixedSteps > 0) {
            EXPECT_FLOAT_EQ(counter->lastFixedDelta, Time::FixedDeltaTime());
        }
    }
}

// The callback holds its own copy of the text, since it runs long after this call has returned.
// The caller keeps the subscription.
Subscription Note(engine::FrameStage stage, int place, std::string text) {
    return Application::Join(stage, place, [text] { EngineTest::log.push_back(text); });
}

TEST_F(ApplicationTest, StagesRunInTheirOrderWhateverTheOrderTheyWereJoined) {
    using engine::FrameStage;
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Recorder>();
    // Gets Start out of the way, so that the frame compared below holds just the calls that
    // repeat.
    Step();
    log.clear();
    // Joined last stage first, and within a stage the later place first.
    std::vector<Subscription> members;
    for (int i = engine::FrameStageCount - 1; i >= 0; --i) {
        const auto stage = static_cast<FrameStage>(i);
        members.push_back(Note(stage, 500, std::string(engine::FrameStageName(stage)) + ".late"));
        members.push_back(Note(stage, -500, std::string(engine::FrameStageName(stage)) + ".early"));
    }
    // The destruction is deferred, so A still gets all its updates in the next frame and goes in
    // the Destruction stage, between the members at -500 and 500.
    Object::Destroy(go);
    // 0.04 s holds two steps of 0.02 s, and the whole FixedSteps stage, early and late members
    // included, runs once for each.
    Application::RunHeadless(1, 0.04f);  // two fixed steps
    EXPECT_EQ(log, (Log{"Input.early", "Input.late", "AsyncCompletions.early", "AsyncCompletions.late",
                        "FixedSteps.early", "A.FixedUpdate", "FixedSteps.late",
                        "FixedSteps.early", "A.FixedUpdate", "FixedSteps.late",
                        "Update.early", "A.Update", "Update.late", "Routines.early", "Routines.late",
                        "Animation.early", "Animation.late", "LateUpdate.early", "A.LateUpdate", "LateUpdate.late",
                        "Particles.early", "Particles.late", "Audio.early", "Audio.late",
                        "Drawing.early", "Drawing.late", "EndOfFrame.early", "EndOfFrame.late",
                        "Destruction.early", "A.OnDisable", "A.OnDestroy", "Destruction.late"}));
}

// In the first frame the member at 5 throws, the one at 10 runs, the one at 20 has just been
// released and the one joined at 30 has to wait. In the second frame 10 is gone and 30 runs.
TEST_F(ApplicationTest, StageMembersJoinAndLeaveSafelyWhileTheirStageRuns) {
    using engine::FrameStage;
    Subscription joined;
    Subscription second = Note(FrameStage::Update, 20, "second");
    Subscription first = Application::Join(FrameStage::Update, 10, [&] {
        log.push_back("first");
        second.Release();  // not called any more, even in this frame
        if (!joined.Holds()) joined = Note(FrameStage::Update, 30, "joined");  // waits for the next frame
    });
    Subscription throwing = Application::Join(FrameStage::Update, 5, [] { throw std::runtime_error("boom"); });
    engine::LogCapture errors;
    Step();
    EXPECT_EQ(log, (Log{"first"})) << "a throwing member does not stop its stage";
    log.clear();
    first.Release();
    Step();
    EXPECT_EQ(log, (Log{"joined"}));
    // The throwing member stays joined, so each of the two frames logs one error.
    ASSERT_EQ(errors.Entries().size(), 2u);
    EXPECT_EQ(errors.Entries()[0].message, "Frame stage Update: boom");
}

// Each wait names the phase in which the routine goes on, and the text logged after it shows where
// in the frame that was.
engine::Routine ThroughThePhases() {
    co_await engine::NextFrame{};
    EngineTest::log.push_back("routine.update");
    co_await engine::WaitForEndOfFrame{};
    EngineTest::log.push_back("routine.endOfFrame");
    co_await engine::WaitForFixedUpdate{};
    EngineTest::log.push_back("routine.fixed");
}

TEST_F(ApplicationTest, RoutinesResumeInTheirPhases) {
    using engine::FrameStage;
    namespace Place = engine::StagePlace;
    auto* r = GameObject::Create("A")->AddComponent<Recorder>();
    Step();
    Subscription physics = Note(FrameStage::FixedSteps, Place::PhysicsStep, "physics");
    Subscription animation = Note(FrameStage::Animation, Place::Animators, "animation");
    Subscription draw = Note(FrameStage::Drawing, Place::Rendering, "draw");
    // The routine runs at once up to its first wait, so NextFrame is already pending when the next
    // frame begins.
    r->StartCoroutine(ThroughThePhases());
    log.clear();
    // The end of the first frame comes after its fixed step, so the wait for a fixed update is met
    // in the second frame, after physics and before Update.
    Step(2);
    EXPECT_EQ(log, (Log{"A.FixedUpdate", "physics", "A.Update", "routine.update", "animation", "A.LateUpdate",
                        "draw", "routine.endOfFrame", "A.FixedUpdate", "physics", "routine.fixed", "A.Update",
                        "animation", "A.LateUpdate", "draw"}));
}

TEST_F(ApplicationTest, APausedLoopStillPumpsEventsAndCanBeResumedOrClosed) {
    using engine::FrameStage;
    auto* counter = GameObject::Create("C")->AddComponent<Counter>();
    int pumps = 0;
    int inputs = 0;
    // The final true lets this member run while the loop is paused. Without it nothing here would
    // lift the pause.
    Subscription pump = Application::Join(FrameStage::Input, -100, [&] {
        ++pumps;
        if (Application::IsPaused() && pumps == 3) Application::SetPaused(false);  // the window regains focus
    }, true);
    Subscription input = Application::Join(FrameStage::Input, 0, [&] { ++inputs; });
    Application::SetPaused(true);
    // Paused rounds do not count as frames: pumps 1 to 3 happen while paused, and pumps 4 and 5
    // belong to the two frames asked for.
    EXPECT_EQ(Application::Run(2), 2);
    EXPECT_EQ(pumps, 5) << "three pumps while paused, then two frames";
    EXPECT_EQ(inputs, 2) << "other members wait for the frames";
    EXPECT_EQ(counter->updates, 2);

    pump = Application::Join(FrameStage::Input, -100, [] { Application::Quit(); }, true);  // the window is closed
    Application::SetPaused(true);
    // Quit has to end the loop even while it is paused, before a single frame has run.
    EXPECT_EQ(Application::Run(), 0);
    EXPECT_EQ(counter->updates, 2);
    Application::SetPaused(false);
}

TEST_F(ApplicationTest, QuitEndsTheHeadlessRunAfterTheFrame) {
    auto* r = GameObject::Create("A")->AddComponent<Recorder>();
    r->recordUpdates = false;
    int updates = 0;
    r->onUpdate = [&] {
        if (++updates == 3) Application::Quit();
    };
    EXPECT_EQ(Application::RunHeadless(10, 0.02f), 3);
    EXPECT_TRUE(Application::QuitRequested());
    // The counter goes on to 4 and 5, so the test for exactly 3 does not ask to quit again.
    EXPECT_EQ(Application::RunHeadless(2, 0.02f), 2);  // a new run starts afresh
}

TEST_F(ApplicationTest, RealClockLoopRunsFramesAndMeasuresTime) {
    auto* counter = GameObject::Create("C")->AddComponent<Counter>();
    // At 200 frames a second five frames take about 25 ms, which keeps the test short. Real time
    // varies from run to run, so the checks on it are bounds, not exact values.
    Application::SetTargetFrameRate(200);
    EXPECT_EQ(Application::Run(5), 5);
    Application::SetTargetFrameRate(-1);
    EXPECT_EQ(counter->updates, 5);
    EXPECT_GT(Time::UnscaledTime(), 0.0f);
    EXPECT_GE(Time::RealtimeSinceStartup(), Time::UnscaledTime());
}

TEST_F(ApplicationTest, ShutdownDestroysEverythingAndResetsTheClock) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Recorder>();
    engine::Ref<GameObject> ref(go);
    // Shutdown has to take objects marked to survive a load as well.
    Object::DontDestroyOnLoad(go);
    Step(3);
    log.clear();
    Application::Shutdown();
    EXPECT_FALSE(ref);
    EXPECT_EQ(log, (Log{"A.OnDisable", "A.OnDestroy"}));
    EXPECT_EQ(Time::FrameCount(), 0);
    EXPECT_EQ(Application::FixedStepCount(), 0);
}

}  // namespace
