#include "engine/assets/AsyncOperation.h"

#include "engine/core/Application.h"

#include <utility>

namespace engine {
namespace detail {
namespace {

struct PumpState {
    std::vector<std::function<bool()>> steps;
    Subscription member;
};

PumpState& P() {
    static auto* state = new PumpState();  // outlives every static object
    return *state;
}

}  // namespace

void AsyncState::Complete(AsyncStatus result, std::string message) {
    if (done) return;
    done = true;
    status = result;
    error = std::move(message);
    if (result == AsyncStatus::Succeeded) progress = 1;
    std::vector<std::function<void()>> run = std::move(callbacks);
    callbacks.clear();
    for (auto& callback : run)
        if (callback) callback();
}

void AsyncState::AddCallback(std::function<void()> callback) {
    if (!callback) return;
    if (done)
        callback();
    else
        callbacks.push_back(std::move(callback));
}

Routine WaitFor(std::shared_ptr<const AsyncState> state) {
    while (state && !state->done) co_await NextFrame{};
}

void AsyncPump::Add(std::function<bool()> step) {
    PumpState& p = P();
    if (!p.member.Holds())
        p.member = Application::Join(FrameStage::AsyncCompletions, StagePlace::AsyncOperations, [] { AsyncPump::Run(); });
    p.steps.push_back(std::move(step));
}

void AsyncPump::Run() {
    PumpState& p = P();
    if (p.steps.empty()) return;
    std::vector<std::function<bool()>> current = std::move(p.steps);
    p.steps.clear();
    std::vector<std::function<bool()>> again;
    for (auto& step : current)
        if (!step()) again.push_back(std::move(step));
    // Steps added while running go after those still waiting.
    again.insert(again.end(), std::make_move_iterator(p.steps.begin()), std::make_move_iterator(p.steps.end()));
    p.steps = std::move(again);
}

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
