/*
 * Puts one gate in front of the three vibrate requests. Pass both tests and takes the slot, so a
 * request must call it once, and only when a send follows. Cancel goes straight through, even with
 * the switch off.
 */
#include "foundation/Vibration.h"

#include "foundation/VibrationManager.h"

#include "engine/core/Time.h"

namespace Quorvane {

bool Vibration::Pass() {
    if (!enabled) return false;
    const float now = engine::Time::UnscaledTime();
    if (now < hapticAvailableTime) return false;
    hapticAvailableTime = now + HAPTIC_COOLDOWN;
    return true;
}

void Vibration::Vibrate(HapticTypes hapticType, bool defaultToRegulariOSVibrate) {
    if (Pass()) Vibrations::VibrationManager::Haptic(hapticType, defaultToRegulariOSVibrate);
}

void Vibration::Vibrate() {
    if (Pass()) Vibrations::VibrationManager::Vibrate();
}

void Vibration::Vibrate(std::int64_t milliseconds) {
    if (Pass()) Vibrations::VibrationManager::Vibrate(milliseconds);
}

void Vibration::Cancel() { Vibrations::VibrationManager::AndroidCancelVibrations(); }

}  // namespace Quorvane
