/*
 * Runs a routine one step at a time and manages what each wait holds. MoveNext resumes the body
 * until await_transform stores the next instruction in the promise; the following resume enters
 * through await_resume, which releases that instruction's payload where needed and passes on a
 * nested routine's failure.
 */
#include "engine/core/Routine.h"

#include <stdexcept>

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // Both handles are updated before the old frame is destroyed, so destructors run by that
        // frame already see the new state.
        Handle old = std::exchange(handle, std::exchange(other.handle, {}));
        if (old) old.destroy();
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

bool Routine::Started() const { return handle && handle.promise().started; }
bool Routine::Done() const { return !handle || handle.done(); }

bool Routine::MoveNext() {
    if (Done()) return false;
    promise_type& p = handle.promise();
    // Reached when a body steps its own routine; resuming a coroutine that is not suspended is
    // undefined behaviour.
    if (p.running) throw std::logic_error("routine is already running");
    p.started = true;
    p.running = true;
    handle.resume();
    p.running = false;
    // The promise caught the exception, so resume returned normally and running is already
    // cleared. The exchange empties the slot, so it is thrown once.
    if (p.exception) std::rethrow_exception(std::exchange(p.exception, nullptr));
    return !handle.done();
}

const YieldInstruction& Routine::Current() const {
    static const YieldInstruction none;
    return handle ? handle.promise().current : none;
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForSeconds w) {
    Awaiter a = Suspend(w);
    due = static_cast<double>(Time::Time()) + static_cast<double>(w.seconds);
    return a;
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    Awaiter a = Suspend(w);
    due = static_cast<double>(Time::UnscaledTime()) + static_cast<double>(w.seconds);
    return a;
}

void Routine::promise_type::Awaiter::await_resume() const {
    YieldInstruction& current = promise->current;
    switch (current.Kind()) {
        case YieldKind::Routine: {
            std::exception_ptr failed;
            // The exception must be taken out first, since it lives in the child's promise, which
            // the emplace below destroys.
            if (Routine* child = current.As<Routine>(); child->handle && child->handle.done())
                failed = std::exchange(child->handle.promise().exception, nullptr);
            current.value.emplace<std::monostate>();  // the nested routine's frame goes with it
            if (failed) std::rethrow_exception(failed);
            return;
        }
        case YieldKind::Until:
        case YieldKind::While:
        case YieldKind::Coroutine:
            current.value.emplace<std::monostate>();  // what the wait holds goes now
            return;
        default:
            return;  // a plain wait stays until the next one overwrites it
    }
}

}  // namespace engine
