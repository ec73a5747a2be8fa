#pragma once
// A weak handle of a routine running on a RoutineScheduler. It reads as false when it is null,
// once the routine has finished, and once it has been stopped. A handle must not outlive the
// scheduler it came from (RoutineScheduler::Main() lives for the whole run).

#include <cstdint>

namespace engine {

class RoutineScheduler;

class Coroutine {
public:
    Coroutine() = default;

    // True while the routine runs (it has started and has neither finished nor been stopped).
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }

    // Two handles are equal when they name the same started routine (or are both null).
    friend bool operator==(const Coroutine&, const Coroutine&) = default;

private:
    friend class RoutineScheduler;
    Coroutine(RoutineScheduler* scheduler, std::uint64_t id) : scheduler(scheduler), id(id) {}

    RoutineScheduler* scheduler = nullptr;
    std::uint64_t id = 0;
};

}  // namespace engine
