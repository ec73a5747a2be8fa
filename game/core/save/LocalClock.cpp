/*
 * Yields the current tick count from the first source that applies: a fixed value, a start value
 * plus the engine's running time, or the system clock moved to local time. The setters only store
 * an optional, which the next reading consults.
 */
#include "core/save/LocalClock.h"

#include "engine/core/Time.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace LocalClock {
namespace {

std::optional<std::int64_t>& FixedNow() {
    static std::optional<std::int64_t> ticks;
    return ticks;
}

std::optional<std::int64_t>& StartTicks() {
    static std::optional<std::int64_t> ticks;
    return ticks;
}

}  // namespace

std::int64_t NowTicks() {
    if (FixedNow()) return *FixedNow();
    if (StartTicks())
        return *StartTicks() + std::llround(static_cast<double>(engine::Time::RealtimeSinceStartup()) * TICKS_PER_SECOND);
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, TICKS_PER_SECOND>>;
    const auto now = std::chrono::system_clock::now();
    const std::int64_t sinceEpoch = std::chrono::duration_cast<Ticks>(now.time_since_epoch()).count();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    // The offset is in seconds east of UTC, so 3600 adds 36,000,000,000 ticks; if the conversion
    // fails, the result stays in UTC.
    const long offset = ::localtime_r(&seconds, &local) ? local.tm_gmtoff : 0;
    return UNIX_EPOCH_TICKS + sinceEpoch + static_cast<std::int64_t>(offset) * TICKS_PER_SECOND;
}

void SetNowForTests(std::optional<std::int64_t> ticks) { FixedNow() = ticks; }

void StartAt(std::optional<std::int64_t> ticks) { StartTicks() = ticks; }

}  // namespace LocalClock
