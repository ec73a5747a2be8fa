#pragma once
// Routines: cooperative, frame-driven procedures written as C++20 coroutines.
//
//   engine::Routine Blink(Ref<Light> light, float period) {   // parameters by value
//       while (light) {
//           light->enabled = !light->enabled;
//           co_await engine::WaitForSeconds{period};
//       }
//   }
//   Coroutine handle = StartCoroutine(Blink(light, 0.5f));
//
// A routine body waits with `co_await` on one of the instructions below (co_yield is not used).
// Every co_await suspends the routine and leaves the instruction in Current(), where a caller
// that steps the routine by hand (MoveNext) can inspect it. The scheduler reads the instruction
// and resumes the routine when it is satisfied:
//
//   co_await NextFrame{}                 the update phase of the next frame
//   co_await WaitForSeconds{s}           the first update phase at which game time (Time::Time())
//                                        has reached the yield time + s; frozen at time scale 0
//   co_await WaitForSecondsRealtime{s}   the same on unscaled time (Time::UnscaledTime())
//   co_await WaitUntil{pred}             the first update phase in which pred() is true
//   co_await WaitWhile{pred}             the first update phase in which pred() is false
//   co_await WaitForEndOfFrame{}         the next end-of-frame phase (this frame's, when yielded
//                                        before it)
//   co_await WaitForFixedUpdate{}        the next fixed-step phase (after that step's FixedUpdate)
//   co_await Child(...)                  a nested routine (a Routine value, moved in): its first
//                                        step runs at once, inside the parent's step; the parent
//                                        continues in the same phase as the child's last step, right
//                                        after it (no frame is lost; an empty or finished child
//                                        lets the parent continue at once). An exception that ends
//                                        the child is rethrown from the parent's co_await.
//   co_await handle                      another running routine (a Coroutine): the waiter
//                                        continues right after the step in which that routine ended
//                                        or was stopped, in the same phase (when it was stopped
//                                        outside any phase, at the start of the next phase); at once
//                                        when the handle is null or no longer running.
//
// Timed and condition waits are checked only in update phases that begin after the yield (so a
// wait yielded inside the update phase is checked from the next frame on); end-of-frame and
// fixed waits likewise only in a later phase of their kind than the one that yielded them.
// Predicates are called on the main thread, once per update phase, in routine order.
//
// A nested routine's exception aside, an exception that ends a routine passes out of the step
// that ran it: out of MoveNext when stepped by hand; the scheduler logs it (see RoutineScheduler).
//
// Pitfalls:
// - Take coroutine parameters by value. A reference parameter is kept as a reference in the
//   frame and dangles once the caller's object goes away.
// - A lambda that is a coroutine keeps its captures in the lambda object, and the frame only
//   refers to that object: `Start([&]() -> Routine { ... }(), this)` reads freed captures after
//   the first suspension, since the temporary lambda dies at the end of the statement. Use a
//   capture-less lambda (or a function) and pass what it needs as parameters.
// - A routine is stopped with its owner (deactivation, destruction), so it may use its owner
//   after a co_await; hold any other object through Ref<T>, which reads null once it is gone.

#include "engine/core/Coroutine.h"
#include "engine/core/Time.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>
#include <variant>

namespace engine {

// Wait instructions.
struct NextFrame {};
struct WaitForSeconds { float seconds = 0; };
struct WaitForSecondsRealtime { float seconds = 0; };
struct WaitUntil { std::function<bool()> predicate; };
struct WaitWhile { std::function<bool()> predicate; };
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};

class Routine;
class YieldInstruction;

// What a routine is waiting on. None before its first step and after its last.
enum class YieldKind : std::uint8_t {
    None,
    NextFrame,
    Seconds,
    SecondsRealtime,
    Until,
    While,
    EndOfFrame,
    FixedUpdate,
    Routine,
    Coroutine,
};

// The routine's own C++ coroutine type: move-only, owns its frame (destroyed with it).
// Besides the scheduler, a routine can be stepped by hand: MoveNext() runs it to its next
// co_await (true) or to its end (false); a finished routine is never resumed again, and an
// exception that ends the routine passes out of the MoveNext that ran it. Stepping by hand does
// not drive what the routine waits on: the caller reads Current() and decides.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;  // empty: counts as already finished
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool MoveNext();
    const YieldInstruction& Current() const;

    bool Empty() const { return !handle; }
    bool Started() const;
    bool Done() const;  // finished (or empty)

private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

// The instruction a routine waits on, with its payload.
class YieldInstruction {
public:
    using Value = std::variant<std::monostate, NextFrame, WaitForSeconds, WaitForSecondsRealtime, WaitUntil,
                               WaitWhile, WaitForEndOfFrame, WaitForFixedUpdate, Routine, Coroutine>;

    YieldInstruction() = default;
    template <class T>
        requires(!std::is_same_v<std::remove_cvref_t<T>, YieldInstruction>)
    explicit YieldInstruction(T&& v) : value(std::forward<T>(v)) {}

    YieldKind Kind() const { return static_cast<YieldKind>(value.index()); }
    // The payload when it is of type T, else null: `Current().As<WaitForSeconds>()->seconds`.
    template <class T>
    const T* As() const { return std::get_if<T>(&value); }
    template <class T>
    T* As() { return std::get_if<T>(&value); }

private:
    friend class Routine;
    friend class RoutineScheduler;
    Value value;
};

struct Routine::promise_type {
    YieldInstruction current;
    std::exception_ptr exception;
    promise_type* parent = nullptr;  // the routine that awaits this one (kept by the scheduler)
    double due = 0;                  // end of a timed wait, on the clock of its kind
    int yieldFrame = 0;              // frame count at the latest suspension
    bool started = false;
    bool running = false;

    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept { current = {}; }
    void unhandled_exception() noexcept {
        exception = std::current_exception();
        current = {};
    }

    struct Awaiter {
        promise_type* promise;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const;  // rethrows the exception that ended a nested routine
    };

    Awaiter await_transform(NextFrame w) { return Suspend(w); }
    Awaiter await_transform(WaitForSeconds w);
    Awaiter await_transform(WaitForSecondsRealtime w);
    Awaiter await_transform(WaitUntil w) { return Suspend(std::move(w)); }
    Awaiter await_transform(WaitWhile w) { return Suspend(std::move(w)); }
    Awaiter await_transform(WaitForEndOfFrame w) { return Suspend(w); }
    Awaiter await_transform(WaitForFixedUpdate w) { return Suspend(w); }
    Awaiter await_transform(Routine child) { return Suspend(std::move(child)); }
    Awaiter await_transform(Coroutine running) { return Suspend(running); }

private:
    template <class T>
    Awaiter Suspend(T&& w) {
        // In place: a wait of the kind already held (a loop of timed waits) is only overwritten.
        using W = std::remove_cvref_t<T>;
        if constexpr (std::is_trivially_copyable_v<W>) {
            if (W* same = std::get_if<W>(&current.value)) {
                *same = w;
            } else {
                current.value.template emplace<W>(w);
            }
        } else {
            current.value.template emplace<W>(std::forward<T>(w));
        }
        yieldFrame = Time::FrameCount();
        return Awaiter{this};
    }
};

}  // namespace engine

// The scheduler belongs to the routine vocabulary: one include gives both.
#include "engine/core/RoutineScheduler.h"
