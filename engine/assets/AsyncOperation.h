#pragma once
// An operation that completes in a later frame: loading the asset system's manifest, loading a
// scene, unloading one. It reports whether it is done, how it ended, its progress from 0 to 1,
// and calls its completion callbacks once, on the main thread, when it ends. Routines wait for
// it with `co_await operation;` (no frame is lost once it is done: a finished operation lets the
// routine go on at once).
//
// Operations advance once per frame, at the start of the frame (the AsyncCompletions frame
// stage), in the order they were started; completion callbacks run there too.

#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class AsyncStatus {
    None = 0,       // still running
    Succeeded = 1,
    Failed = 2,
};

namespace detail {

struct AsyncState {
    virtual ~AsyncState() = default;

    AsyncStatus status = AsyncStatus::None;
    float progress = 0;
    std::string error;
    bool done = false;
    std::vector<std::function<void()>> callbacks;

    // Ends the operation (once): sets the status, progress 1 on success, runs the callbacks. A
    // callback that throws is logged; the others still run.
    void Complete(AsyncStatus result, std::string message = {});
    void AddCallback(std::function<void()> callback);

private:
    static void RunCallback(const std::function<void()>& callback);
};

// A routine that ends once the state is done (at once when it is done already).
Routine WaitFor(std::shared_ptr<const AsyncState> state);

// Steps run once per frame at the start of the frame until they return true. A step that throws
// is logged and dropped, and the operation it works for (`owner`, when given) fails with the
// exception's message; the other steps go on.
class AsyncPump {
public:
    static void Add(std::function<bool()> step, const std::shared_ptr<AsyncState>& owner = nullptr);
    // Runs every step once (those added meanwhile wait for the next run).
    static void Run();
    static void Clear();
    static std::size_t Pending();

    struct Step;

private:
    static void Fail(const Step& step, const std::string& what);
};

}  // namespace detail

class AsyncOperation {
public:
    // A null operation: done, failed.
    AsyncOperation() = default;
    explicit AsyncOperation(std::shared_ptr<detail::AsyncState> s) : state(std::move(s)) {}

    bool IsValid() const { return state != nullptr; }
    bool IsDone() const { return !state || state->done; }
    AsyncStatus Status() const { return state ? state->status : AsyncStatus::Failed; }
    float Progress() const { return state ? state->progress : 0.0f; }
    // What went wrong, when it failed.
    std::string Error() const { return state ? state->error : std::string("no operation"); }

    // Called once when the operation ends; at once when it has ended already.
    void OnCompleted(std::function<void()> callback) const;

    // `co_await operation;` inside a routine.
    operator Routine() const { return detail::WaitFor(state); }

protected:
    std::shared_ptr<detail::AsyncState> state;
};

}  // namespace engine
