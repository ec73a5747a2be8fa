/*
 * Turns a haptic type or a duration into calls on the platform's vibrator. Each send first asks
 * AndroidVibrator for the service, which depends on a readable platform level, and a null ends the
 * request quietly. The overloads with an amplitude or a pattern then compare the level with
 * LAST_LEGACY_LEVEL to choose between the older calls and the effect calls.
 */
#include "foundation/VibrationManager.h"

#include "engine/platform/OsBridge.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Vibrator.h"

namespace Quorvane::Vibrations {
namespace {

constexpr int LAST_LEGACY_LEVEL = 25;  // the last platform level without vibration effects

}  // namespace

int VibrationManager::AndroidSDKVersion() {
    // -1 marks a level not read yet. A failed read is not stored, so the next call tries again,
    // for example once a platform exists.
    if (_sdkVersion != -1) return _sdkVersion;
    engine::Platform* platform = engine::Platform::I();
    if (!platform) return -1;
    const int level = engine::OsBridge::ApiLevelFromDescription(platform->Os().OperatingSystem());
    if (level > 0) _sdkVersion = level;
    return level > 0 ? level : -1;
}

engine::Vibrator* VibrationManager::AndroidVibrator() {
    if (AndroidSDKVersion() < 1) return nullptr;
    engine::Platform* platform = engine::Platform::I();
    // A kept level does not prove that a platform is still present, so the pointer is tested again
    // here.
    return platform ? &platform->Os().VibratorService() : nullptr;
}

void VibrationManager::Haptic(HapticTypes type, bool defaultToRegularVibrate) {
    (void)defaultToRegularVibrate;
    switch (type) {
        case HapticTypes::Selection: AndroidVibrate(LightDuration, LightAmplitude); break;
        // Repeat -1 plays the waveform once: 30 ms at strength 60, a 30 ms pause, then 80 ms at
        // 255.
        case HapticTypes::Success: AndroidVibrate(_successPattern, _successPatternAmplitude, -1); break;
        case HapticTypes::Warning: AndroidVibrate(_warningPattern, _warningPatternAmplitude, -1); break;
        case HapticTypes::Failure: AndroidVibrate(_failurePattern, _failurePatternAmplitude, -1); break;
        case HapticTypes::LightImpact: AndroidVibrate(_lightimpactPattern, _lightimpactPatternAmplitude, -1); break;
        case HapticTypes::MediumImpact:
            AndroidVibrate(_mediumimpactPattern, _mediumimpactPatternAmplitude, -1);
            break;
        case HapticTypes::HeavyImpact: AndroidVibrate(_HeavyimpactPattern, _HeavyimpactPatternAmplitude, -1); break;
        case HapticTypes::None: break;
    }
}

void VibrationManager::Vibrate() { AndroidVibrate(MediumDuration); }

void VibrationManager::Vibrate(std::int64_t milliseconds) { AndroidVibrate(milliseconds); }

void VibrationManager::AndroidVibrate(std::int64_t milliseconds) {
    if (engine::Vibrator* vibrator = AndroidVibrator()) vibrator->Vibrate(milliseconds);
}

void VibrationManager::AndroidVibrate(std::int64_t milliseconds, int amplitude) {
    engine::Vibrator* vibrator = AndroidVibrator();
    if (!vibrator) return;
    // Level 25 drops the amplitude and keeps the duration; level 26 is the first to get the
    // one-shot effect.
    if (AndroidSDKVersion() <= LAST_LEGACY_LEVEL) vibrator->Vibrate(milliseconds);
    else vibrator->VibrateOneShot(milliseconds, amplitude);
}

void VibrationManager::AndroidVibrate(const std::vector<std::int64_t>& pattern, int repeat) {
    engine::Vibrator* vibrator = AndroidVibrator();
    if (!vibrator) return;
    if (AndroidSDKVersion() <= LAST_LEGACY_LEVEL) vibrator->VibratePattern(pattern, repeat);
    else vibrator->VibrateWaveform(pattern, repeat);
}

void VibrationManager::AndroidVibrate(const std::vector<std::int64_t>& pattern, const std::vector<int>& amplitudes,
                                      int repeat) {
    engine::Vibrator* vibrator = AndroidVibrator();
    if (!vibrator) return;
    if (AndroidSDKVersion() <= LAST_LEGACY_LEVEL) vibrator->VibratePattern(pattern, repeat);
    else vibrator->VibrateWaveform(pattern, amplitudes, repeat);
}

void VibrationManager::AndroidCancelVibrations() {
    if (engine::Vibrator* vibrator = AndroidVibrator()) vibrator->Cancel();
}

// Linear and not clamped: mapping 0..10 onto 100..200 turns 5 into 150 and 20 into 300. A and B
// must differ, since their difference is the divisor.
float VibrationManager::Remap(float x, float A, float B, float C, float D) {
    return C + (x - A) / (B - A) * (D - C);
}

}  // namespace Quorvane::Vibrations
