/*
 * Drives frames through an ordered set of stages, each a list of steps sorted by place. Frame runs
 * the input and async stages once, the fixed-step stage as often as time demands, then the
 * remaining stages in enum order. RunHeadless and Run both call Frame but differ in where the
 * delta comes from and in how they treat pausing and pacing. They share one loop state, built on
 * first use, which joins the engine's own steps; other code adds steps through Join and leaves by
 * releasing the token.
 */
#include "engine/core/Application.h"

#include "engine/core/BehaviourRunner.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

namespace engine {
namespace {

// The members of one stage, ordered by place and then by the order they joined.
class StageMembers final : public detail::EventCore {
public:
    explicit StageMembers(FrameStage s) : stage(s) {}

    // During a run the new member waits in `joining`, because growing `members` could move the
    // step being executed; it is first called in a later run of the stage.
    std::uint64_t Add(int place, std::function<void()> step, bool whilePaused) {
        const std::uint64_t id = nextId++;
        Member member{place, id, std::move(step), whilePaused, false};
        if (running > 0)
            joining.push_back(std::move(member));
        else
            Insert(std::move(member));
        return id;
    }

    // Only marks the member while the stage runs, so a step can release its own token without
    // destroying the function it is executing. Returns false for an unknown or already removed id.
    bool Remove(std::uint64_t id) override {
        for (auto* list : {&members, &joining})
            for (Member& m : *list)
                if (m.id == id && !m.removed) {
                    m.removed = true;
                    holes = true;
                    if (running == 0) Tidy();
                    return true;
                }
        return false;
    }

    // A step that throws is logged and the rest still run. `running` is a depth, so a step may run
    // the same stage again, and only the outermost run tidies up.
    void Run(bool pausedOnly) {
        ++running;
        const std::size_t count = members.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (members[i].removed || (pausedOnly && !members[i].whilePaused)) continue;
            // Members never move while the stage runs: joins wait in `joining`.
            try {
                members[i].step();
            } catch (const std::exception& e) {
                Debug::LogErrorFormat("Frame stage {0}: {1}", FrameStageName(stage), e.what());
            } catch (...) {
                Debug::LogErrorFormat("Frame stage {0}: unknown exception", FrameStageName(stage));
            }
        }
        if (--running == 0) Tidy();
    }

private:
    struct Member {
        int place;
        std::uint64_t id;
        std::function<void()> step;
        bool whilePaused;
        bool removed;
    };

    // upper_bound puts a member after those of equal place: with places 10, 20, 20, a new 20 goes
    // fourth, which keeps the join order.
    void Insert(Member member) {
        auto at = std::upper_bound(members.begin(), members.end(), member.place,
                                   [](int place, const Member& m) { return place < m.place; });
        members.insert(at, std::move(member));
    }

    // Called only at depth zero. Removed entries go first, so a member that joined and left during
    // the run is never inserted.
    void Tidy() {
        if (holes) {
            std::erase_if(members, [](const Member& m) { return m.removed; });
            std::erase_if(joining, [](const Member& m) { return m.removed; });
            holes = false;
        }
        for (Member& m : joining) Insert(std::move(m));
        joining.clear();
    }

    FrameStage stage;
    std::vector<Member> members;
    std::vector<Member> joining;
    std::uint64_t nextId = 1;
    int running = 0;
    bool holes = false;
};

}  // namespace

struct detail::ApplicationLoop {
    ApplicationLoop() {
        for (int i = 0; i < FrameStageCount; ++i)
            stages[i] = std::make_shared<StageMembers>(static_cast<FrameStage>(i));
        auto& behaviours = detail::BehaviourRunner::Main();
        auto own = [this](FrameStage stage, int place, std::function<void()> step) {
            stages[static_cast<int>(stage)]->Add(place, std::move(step), false);
        };
        own(FrameStage::FixedSteps, StagePlace::FixedUpdate, [&behaviours] { behaviours.RunFixedUpdate(); });
        own(FrameStage::FixedSteps, StagePlace::FixedRoutines, [] { RoutineScheduler::Main().ResumeFixed(); });
        own(FrameStage::Update, StagePlace::Behaviours, [&behaviours] {
            behaviours.RunStarts();
            behaviours.RunUpdate();
        });
        own(FrameStage::Routines, StagePlace::RoutineResumes, [] { RoutineScheduler::Main().ResumeUpdate(); });
        own(FrameStage::LateUpdate, StagePlace::Behaviours, [&behaviours] { behaviours.RunLateUpdate(); });
        own(FrameStage::EndOfFrame, StagePlace::RoutineResumes, [] { RoutineScheduler::Main().ResumeEndOfFrame(); });
        own(FrameStage::Destruction, StagePlace::PendingDestroys, [] { Application::ProcessPendingDestroys(); });
    }

    StageMembers& Stage(FrameStage stage) { return *stages[static_cast<int>(stage)]; }

    std::shared_ptr<StageMembers> stages[FrameStageCount];
    std::int64_t fixedSteps = 0;
    int targetFrameRate = -1;
    bool paused = false;
    bool quit = false;
};

namespace {

using LoopState = detail::ApplicationLoop;

LoopState& L() {
    static LoopState* state = new LoopState();  // outlives every static object
    return *state;
}

}  // namespace

const char* FrameStageName(FrameStage stage) {
    static constexpr const char* names[FrameStageCount] = {
        "Input",      "AsyncCompletions", "FixedSteps", "Update",   "Routines",   "Animation",
        "LateUpdate", "Particles",        "Audio",      "Drawing",  "EndOfFrame", "Destruction",
    };
    const int i = static_cast<int>(stage);
    return i >= 0 && i < FrameStageCount ? names[i] : "?";
}

void Application::Frame(float unscaledDelta) {
    LoopState& l = L();
    TimeDriver::BeginFrame(unscaledDelta);
    l.Stage(FrameStage::Input).Run(false);
    l.Stage(FrameStage::AsyncCompletions).Run(false);
    // The due count is read again after each step, so a frame may run none or several. Pending
    // starts run before each step, so a behaviour enabled in one step gets Start before the next.
    while (TimeDriver::FixedStepsDue() > 0) {
        detail::BehaviourRunner::Main().RunStarts();  // Start runs outside the fixed step
        TimeDriver::BeginFixedStep();
        l.Stage(FrameStage::FixedSteps).Run(false);
        TimeDriver::EndFixedStep();
        ++l.fixedSteps;
    }
    for (int i = static_cast<int>(FrameStage::Update); i < FrameStageCount; ++i)
        l.stages[i]->Run(false);
}

// An invalid stage or an empty step yields an empty token. `whilePaused` is dropped outside Input,
// the one stage Run calls while paused.
Subscription Application::Join(FrameStage stage, int place, std::function<void()> step, bool whilePaused) {
    const int i = static_cast<int>(stage);
    if (i < 0 || i >= FrameStageCount || !step) return {};
    std::shared_ptr<StageMembers>& members = L().stages[i];
    const std::uint64_t id = members->Add(place, std::move(step), whilePaused && stage == FrameStage::Input);
    return detail::SubscriptionAccess::Make(members, id);
}

void Application::RunStage(FrameStage stage) {
    const int i = static_cast<int>(stage);
    if (i >= 0 && i < FrameStageCount) L().stages[i]->Run(false);
}

int Application::RunHeadless(int frames, float deltaTime) {
    LoopState& l = L();
    l.quit = false;
    int run = 0;
    while (run < frames && !l.quit) {
        Frame(deltaTime);
        ++run;
    }
    return run;
}

int Application::Run(int maxFrames) {
    using Clock = std::chrono::steady_clock;
    LoopState& l = L();
    l.quit = false;
    TimeDriver::UseRealClock(true);
    auto last = Clock::now();
    int run = 0;
    while (!l.quit && (maxFrames <= 0 || run < maxFrames)) {
        if (l.paused) {
            // Window and device events still come in, so the application can be resumed or closed.
            l.Stage(FrameStage::Input).Run(true);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // Moving `last` forward keeps the paused span out of the next delta; otherwise the
            // first frame after resuming would receive it all at once.
            last = Clock::now();
            continue;
        }
        const auto frameStart = Clock::now();
        // Deltas go from frame start to frame start, so they include the pacing sleep below. The
        // first one is close to zero.
        Frame(std::chrono::duration<float>(frameStart - last).count());
        last = frameStart;
        ++run;
        if (l.targetFrameRate > 0) {
            // At a target of 50 the budget is 20 ms: a frame that took 5 ms sleeps about 15, and
            // one that took 30 does not wait.
            const auto budget = std::chrono::duration<double>(1.0 / l.targetFrameRate);
            std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(budget));
        }
    }
    TimeDriver::UseRealClock(false);
    return run;
}

void Application::ProcessPendingDestroys() { Object::ProcessPendingDestroys(); }

void Application::Quit() { L().quit = true; }
bool Application::QuitRequested() { return L().quit; }

// The flag is set before the broadcast, so callbacks already see the new state. Run checks it
// between frames; RunHeadless and Frame do not look at it.
void Application::SetPaused(bool paused) {
    LoopState& l = L();
    if (l.paused == paused) return;
    l.paused = paused;
    detail::BehaviourRunner::Main().BroadcastApplicationPause(paused);
}

bool Application::IsPaused() { return L().paused; }

int Application::TargetFrameRate() { return L().targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) { L().targetFrameRate = framesPerSecond; }

std::int64_t Application::FixedStepCount() { return L().fixedSteps; }

// Scenes unload first, so destructions or routines their callbacks leave behind are dropped by the
// calls that follow. The target frame rate is kept.
void Application::Shutdown() {
    LoopState& l = L();
    SceneManager::UnloadAll();
    Object::ClearPendingDestroys();
    RoutineScheduler::Main().Clear();
    TimeDriver::Reset();
    l.fixedSteps = 0;
    l.paused = false;
    l.quit = false;
}

}  // namespace engine
