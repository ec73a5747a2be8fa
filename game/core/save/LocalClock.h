#pragma once
// The device's local wall clock as the saves store it: a tick count of 100-nanosecond units since
// midnight of 1 January of year 1, in local time (the time-zone offset in force is added).

#include <cstdint>
#include <optional>

namespace LocalClock {

inline constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
// Ticks from 0001-01-01 to 1970-01-01.
inline constexpr std::int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

std::int64_t NowTicks();

// Test hook: NowTicks returns this value while it is set; nullopt returns to the real clock.
void SetNowForTests(std::optional<std::int64_t> ticks);

// Sets the clock from outside (--clock-start): NowTicks then reads these ticks plus the game's
// own time since its start (the virtual clock when headless), so that a run can be closed and
// started again as if hours had passed. nullopt returns to the device's clock.
void StartAt(std::optional<std::int64_t> ticks);

}  // namespace LocalClock
