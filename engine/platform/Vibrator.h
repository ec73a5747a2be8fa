#pragma once
// The phone's vibrator service on the desktop: it records every call it is given, so that tests
// (and a windowed cue) can read what a phone would have felt. It checks arguments as the phone's
// service does, but never throws: a call the phone would refuse is recorded as not delivered and
// logged. Vibration effects (one-shot with amplitude, waveforms) exist from platform level 26 on;
// below that only the plain duration and the legacy pattern are delivered.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class VibratorCallKind {
    Duration = 0,        // vibrate(milliseconds)
    OneShotEffect = 1,   // a one-shot effect of a duration and an amplitude
    WaveformEffect = 2,  // a waveform effect of timings, optional amplitudes and a repeat index
    Pattern = 3,         // the legacy pattern of timings and a repeat index, without amplitudes
    Cancel = 4,
};

struct VibratorCall {
    VibratorCallKind kind = VibratorCallKind::Duration;
    std::int64_t milliseconds = 0;       // Duration, OneShotEffect
    int amplitude = 0;                   // OneShotEffect
    std::vector<std::int64_t> timings;   // WaveformEffect, Pattern: off, on, off, ... milliseconds
    std::vector<int> amplitudes;         // WaveformEffect (empty when none were given)
    int repeat = -1;                     // WaveformEffect, Pattern: index to repeat from, -1 none
    bool delivered = true;               // false: refused (no vibrator, level too low, bad arguments)
};

class Vibrator {
public:
    static constexpr int DEFAULT_AMPLITUDE = -1;  // the device's own strength
    static constexpr int EFFECTS_API_LEVEL = 26;

    explicit Vibrator(bool hasVibrator = true, int apiLevel = 33, bool logCalls = false);

    bool HasVibrator() const { return present; }
    int ApiLevel() const { return apiLevel; }

    void Vibrate(std::int64_t milliseconds);
    void VibrateOneShot(std::int64_t milliseconds, int amplitude);
    void VibrateWaveform(std::vector<std::int64_t> timings, int repeat);
    void VibrateWaveform(std::vector<std::int64_t> timings, std::vector<int> amplitudes, int repeat);
    void VibratePattern(std::vector<std::int64_t> pattern, int repeat);
    void Cancel();

    const std::vector<VibratorCall>& Calls() const { return calls; }
    void ClearCalls() { calls.clear(); }

private:
    void Add(VibratorCall call, const std::string& refusal);

    bool present;
    int apiLevel;
    bool logCalls;
    std::vector<VibratorCall> calls;
};

}  // namespace engine
