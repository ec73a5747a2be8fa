/*
 * Keeps a list of steps that are polled once per frame, and the completion state that callbacks
 * and routines wait on. A step returning false stays for the next frame, and one that throws fails
 * its owner, if that still exists. The pump is shared by the whole process and joins the frame
 * loop when a step is added.
 */
#include "engine/assets/AsyncOperation.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

#include <exception>
#include <utility>

namespace engine {
namespace detail {

struct AsyncPump::Step {
    std::function<bool()> run;
    // Weak, so this link alone does not keep an abandoned operation alive; Fail then only logs.
    std::weak_ptr<AsyncState> owner;
};

namespace {

struct PumpState {
    std::vector<AsyncPump::Step> steps;
    Subscription member;
};

PumpState& P() {
    static auto* state = new PumpState();  // outlives every static object
    return *state;
}

}  // namespace

void AsyncState::Complete(AsyncStatus result, std::string message) {
    if (done) return;
    // Set before the callbacks run, so a nested Complete returns early and a callback added
    // meanwhile runs at once.
    done = true;
    status = result;
    error = std::move(message);
    if (result == AsyncStatus::Succeeded) progress = 1;
    // Taken into a local list, so whatever the callbacks captured, such as handle copies, is let
    // go when this returns.
    std::vector<std::function<void()>> run = std::move(callbacks);
    callbacks.clear();
    for (auto& callback : run)
        if (callback) RunCallback(callback);
}

void AsyncState::RunCallback(const std::function<void()>& callback) {
    // Like a behaviour's callback: logged, and the other callbacks and loads go on.
    try {
        callback();
    } catch (const std::exception& e) {
        Debug::LogErrorFormat("An asynchronous operation's completion callback failed: {0}", e.what());
    } catch (...) {
        Debug::LogError("An asynchronous operation's completion callback failed with an unknown exception");
    }
}

void AsyncState::AddCallback(std::function<void()> callback) {
    if (!callback) return;
    if (done)
        RunCallback(callback);
    else
        callbacks.push_back(std::move(callback));
}

// The pointer is taken by value so that the suspended routine keeps the state alive between
// frames.
Routine WaitFor(std::shared_ptr<const AsyncState> state) {
    while (state && !state->done) co_await NextFrame{};
}

void AsyncPump::Add(std::function<bool()> step, const std::shared_ptr<AsyncState>& owner) {
    PumpState& p = P();
    if (!p.member.Holds())
        p.member = Application::Join(FrameStage::AsyncCompletions, StagePlace::AsyncOperations, [] { AsyncPump::Run(); });
    p.steps.push_back(Step{std::move(step), owner});
}

void AsyncPump::Run() {
    PumpState& p = P();
    if (p.steps.empty()) return;
    // The list is moved out first because a step may call Add, which would otherwise grow the
    // vector being walked.
    std::vector<Step> current = std::move(p.steps);
    p.steps.clear();
    std::vector<Step> again;
    for (auto& step : current) {
        // Starts as true so that a step that throws is not queued again.
        bool over = true;
        try {
            over = step.run();
        } catch (const std::exception& e) {
            Fail(step, e.what());
        } catch (...) {
            Fail(step, "unknown exception");
        }
        if (!over) again.push_back(std::move(step));
    }
    // Steps added while running go after those still waiting.
    again.insert(again.end(), std::make_move_iterator(p.steps.begin()), std::make_move_iterator(p.steps.end()));
    // If A is still waiting and B finishes after adding C, the next run holds A, then C.
    p.steps = std::move(again);
}

void AsyncPump::Fail(const Step& step, const std::string& what) {
    // The step is dropped; its operation (when it has one) ends as failed with the reason.
    Debug::LogErrorFormat("An asynchronous operation failed: {0}", what);
    if (auto owner = step.owner.lock()) owner->Complete(AsyncStatus::Failed, what);
}

// Drops the steps without completing their owners; the frame stage membership stays.
void AsyncPump::Clear() { P().steps.clear(); }

std::size_t AsyncPump::Pending() { return P().steps.size(); }

}  // namespace detail

void AsyncOperation::OnCompleted(std::function<void()> callback) const {
    if (!state) {
        if (callback) callback();
        return;
    }
    state->AddCallback(std::move(callback));
}

}  // namespace engine
