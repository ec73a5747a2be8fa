#include "engine/core/RoutineScheduler.h"

namespace engine {

bool Coroutine::IsRunning() const { return scheduler && scheduler->IsRunning(*this); }

RoutineScheduler::~RoutineScheduler() = default;
RoutineScheduler& RoutineScheduler::Main() {
    static RoutineScheduler scheduler;
    return scheduler;
}
Coroutine RoutineScheduler::Start(Routine routine, const void*) {
    routine.MoveNext();
    return {};
}
void RoutineScheduler::Stop(const Coroutine&) {}
void RoutineScheduler::StopAll(const void*) {}
void RoutineScheduler::ResumeUpdate() {}
void RoutineScheduler::ResumeFixed() {}
void RoutineScheduler::ResumeEndOfFrame() {}
void RoutineScheduler::Clear() {}
bool RoutineScheduler::IsRunning(const Coroutine&) const { return false; }
std::size_t RoutineScheduler::RunningCount() const { return 0; }

}  // namespace engine
