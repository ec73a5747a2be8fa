#include "engine/core/Routine.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = std::exchange(other.handle, {});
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
    handle.resume();
    return !handle.done();
}

const YieldInstruction& Routine::Current() const {
    static const YieldInstruction none;
    return handle ? handle.promise().current : none;
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForSeconds w) { return Suspend(w); }
Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) { return Suspend(w); }
void Routine::promise_type::Awaiter::await_resume() const {}

}  // namespace engine
