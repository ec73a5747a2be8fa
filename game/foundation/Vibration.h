#pragma once
// The haptics the game calls: the player's haptics switch and a minimum interval in front of the
// vibration manager. A gated call reads the real time of the frame once; it is dropped while the
// switch is off or before `hapticAvailableTime`, and an accepted call moves that time to now plus
// HAPTIC_COOLDOWN before anything is sent, so at most one vibration starts per frame.
// Main thread only.

#include "foundation/HapticTypes.h"

#include <cstdint>

namespace Quorvane {

class Vibration {
public:
    static constexpr float HAPTIC_COOLDOWN = 0.001f;

    // Real time (seconds) from which the next vibration may start.
    static inline float hapticAvailableTime = 0.0f;

    static bool Enabled() { return enabled; }
    static void Toggle(bool enable) { enabled = enable; }

    static void Vibrate(HapticTypes hapticType, bool defaultToRegulariOSVibrate = false);
    // The plain medium-length vibration.
    static void Vibrate();
    static void Vibrate(std::int64_t milliseconds);
    // Stops a running vibration; not gated.
    static void Cancel();
    // On a phone this asks for the plain device vibration so that the build declares the vibrate
    // permission; the desktop has no manifest, so it does nothing. Nothing calls it.
    static void SetupManifest() {}

private:
    // The gate; true when the call may go on (and then the next start is pushed back).
    static bool Pass();

    static inline bool enabled = false;
};

}  // namespace Quorvane
