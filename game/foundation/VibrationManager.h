#pragma once
// Drives the phone's vibrator service through the engine's OS bridge (the current
// engine::Platform) with fixed durations, amplitudes and waveform patterns per haptic type.
// A pattern lists alternating off and on times in milliseconds, starting with an off time; its
// amplitude list gives each entry's strength (0 for the off entries).
//
// Vibration effects (one-shot with an amplitude, waveforms) are used above platform level 25; at
// 25 or below the plain duration and the legacy pattern without amplitudes. The level is read
// once from the operating-system description ("... API-33 ...") and kept. A description without
// a readable level, or no platform at all, means no vibrator: nothing is sent and nothing throws.
// The members of the other mobile platform do nothing here. Main thread only.

#include "foundation/HapticTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Vibrator;
}

namespace Quorvane::Vibrations {

class VibrationManager {
public:
    static constexpr std::int64_t LightDuration = 30;
    static constexpr std::int64_t MediumDuration = 40;
    static constexpr std::int64_t HeavyDuration = 80;
    static constexpr int LightAmplitude = 60;
    static constexpr int MediumAmplitude = 120;
    static constexpr int HeavyAmplitude = 255;
    static constexpr int DefaultAmplitude = 0;
    static inline bool iOSHapticsInitialized = false;

    // Selection: a one-shot of the light duration and amplitude; the other types their waveform
    // without repeat; None (and any other value) nothing. The flag is not used on this platform.
    static void Haptic(HapticTypes type, bool defaultToRegularVibrate = false);
    static void Vibrate();                          // the medium duration
    static void Vibrate(std::int64_t milliseconds);

    static void AndroidVibrate(std::int64_t milliseconds);
    static void AndroidVibrate(std::int64_t milliseconds, int amplitude);
    static void AndroidVibrate(const std::vector<std::int64_t>& pattern, int repeat);
    static void AndroidVibrate(const std::vector<std::int64_t>& pattern, const std::vector<int>& amplitudes,
                               int repeat);
    static void AndroidCancelVibrations();
    // The platform level, kept after the first successful read; -1 when it cannot be read.
    static int AndroidSDKVersion();

    static bool Android() { return true; }
    static bool iOS() { return false; }
    static bool HapticsSupported() { return false; }
    static std::optional<std::string> iOSSDKVersion() { return std::nullopt; }

    // C + (x - A) / (B - A) * (D - C).
    static float Remap(float x, float A, float B, float C, float D);

    static void iOSTriggerHaptics(HapticTypes type, bool defaultToRegularVibrate = false) {
        (void)type;
        (void)defaultToRegularVibrate;
    }
    static void iOSInitializeHaptics() {}
    static void iOSReleaseHaptics() {}
    static void InstantiateFeedbackGenerators() {}
    static void ReleaseFeedbackGenerators() {}
    static void SelectionHaptic() {}
    static void SuccessHaptic() {}
    static void WarningHaptic() {}
    static void FailureHaptic() {}
    static void LightImpactHaptic() {}
    static void MediumImpactHaptic() {}
    static void HeavyImpactHaptic() {}

    // Forgets the kept platform level, as at start (for a platform stand-in that was replaced).
    static void Reset() { _sdkVersion = -1; }

    static inline const std::vector<std::int64_t> _lightimpactPattern{0, LightDuration};
    static inline const std::vector<int> _lightimpactPatternAmplitude{0, LightAmplitude};
    static inline const std::vector<std::int64_t> _mediumimpactPattern{0, MediumDuration};
    static inline const std::vector<int> _mediumimpactPatternAmplitude{0, MediumAmplitude};
    static inline const std::vector<std::int64_t> _HeavyimpactPattern{0, HeavyDuration};
    static inline const std::vector<int> _HeavyimpactPatternAmplitude{0, HeavyAmplitude};
    static inline const std::vector<std::int64_t> _successPattern{0, LightDuration, LightDuration, HeavyDuration};
    static inline const std::vector<int> _successPatternAmplitude{0, LightAmplitude, 0, HeavyAmplitude};
    static inline const std::vector<std::int64_t> _warningPattern{0, HeavyDuration, LightDuration, MediumDuration};
    static inline const std::vector<int> _warningPatternAmplitude{0, HeavyAmplitude, 0, MediumAmplitude};
    static inline const std::vector<std::int64_t> _failurePattern{0, MediumDuration, LightDuration, MediumDuration,
                                                                  LightDuration, HeavyDuration, LightDuration,
                                                                  LightDuration};
    static inline const std::vector<int> _failurePatternAmplitude{0, MediumAmplitude, 0, MediumAmplitude,
                                                                  0, HeavyAmplitude, 0, LightAmplitude};

private:
    // The current platform's vibrator when the platform level can be read; null otherwise.
    static engine::Vibrator* AndroidVibrator();

    static inline int _sdkVersion = -1;
};

}  // namespace Quorvane::Vibrations
