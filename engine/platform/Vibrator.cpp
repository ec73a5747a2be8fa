/*
 * Turns each request into a VibratorCall and works out why a phone would refuse it, as a text that
 * is empty when the call is acceptable. Every request ends in Add, which settles whether it counts
 * as delivered, logs it and appends it to the history. Refused calls are kept too, and the history
 * grows until ClearCalls.
 */
#include "engine/platform/Vibrator.h"

#include "engine/core/Debug.h"

#include <algorithm>

namespace engine {
namespace {

std::string Join(const std::vector<std::int64_t>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) text += (i ? ", " : "") + std::to_string(values[i]);
    return "{" + text + "}";
}

std::string Describe(const VibratorCall& c) {
    switch (c.kind) {
        case VibratorCallKind::Duration: return "vibrate " + std::to_string(c.milliseconds) + " ms";
        case VibratorCallKind::OneShotEffect:
            return "one-shot " + std::to_string(c.milliseconds) + " ms at " + std::to_string(c.amplitude);
        case VibratorCallKind::WaveformEffect: return "waveform " + Join(c.timings) + " repeat " + std::to_string(c.repeat);
        case VibratorCallKind::Pattern: return "pattern " + Join(c.timings) + " repeat " + std::to_string(c.repeat);
        case VibratorCallKind::Cancel: return "cancel";
    }
    // Reached only for a value outside the enumeration, as each kind returns above.
    return "call";
}

// Checks shared by waveforms and patterns; empty when the timings are acceptable.
std::string CheckTimings(const std::vector<std::int64_t>& timings, int repeat) {
    if (timings.empty()) return "no timings";
    if (std::any_of(timings.begin(), timings.end(), [](std::int64_t t) { return t < 0; })) return "a negative timing";
    // The cast keeps the comparison signed; against an unsigned size, -1 would turn into a huge
    // number and be refused. With three timings, -1 to 2 are accepted and 3 is not.
    if (repeat < -1 || repeat >= static_cast<int>(timings.size())) return "a repeat index out of range";
    return {};
}

}  // namespace

Vibrator::Vibrator(bool hasVibrator, int level, bool log) : present(hasVibrator), apiLevel(level), logCalls(log) {}

void Vibrator::Add(VibratorCall call, const std::string& refusal) {
    // Without a vibrator everything but a cancel is undelivered, whatever its arguments, and no
    // warning is logged, since the device rather than the caller is the cause.
    if (!present && call.kind != VibratorCallKind::Cancel) call.delivered = false;
    else if (!refusal.empty()) call.delivered = false;
    if (!call.delivered && present)
        Debug::LogWarningFormat("Vibrator: {0} refused: {1}", Describe(call), refusal);
    else if (logCalls && call.delivered)
        Debug::LogFormat("Vibrator: {0}", Describe(call));
    // The move comes last because the log lines above still describe the call.
    calls.push_back(std::move(call));
}

void Vibrator::Vibrate(std::int64_t milliseconds) {
    VibratorCall call;
    call.kind = VibratorCallKind::Duration;
    call.milliseconds = milliseconds;
    Add(std::move(call), milliseconds > 0 ? "" : "a duration of 0 or less");
}

void Vibrator::VibrateOneShot(std::int64_t milliseconds, int amplitude) {
    VibratorCall call;
    call.kind = VibratorCallKind::OneShotEffect;
    call.milliseconds = milliseconds;
    call.amplitude = amplitude;
    std::string refusal;
    // The first rule broken gives the reason. An amplitude of 0 is refused here, though a waveform
    // accepts it as a silent step.
    if (apiLevel < EFFECTS_API_LEVEL) refusal = "effects need platform level 26";
    else if (milliseconds <= 0) refusal = "a duration of 0 or less";
    else if (amplitude != DEFAULT_AMPLITUDE && (amplitude < 1 || amplitude > 255)) refusal = "an amplitude outside 1-255";
    Add(std::move(call), refusal);
}

void Vibrator::VibrateWaveform(std::vector<std::int64_t> timings, int repeat) {
    // The empty amplitude list picks the overload below and skips its amplitude checks.
    VibrateWaveform(std::move(timings), {}, repeat);
}

void Vibrator::VibrateWaveform(std::vector<std::int64_t> timings, std::vector<int> amplitudes, int repeat) {
    VibratorCall call;
    call.kind = VibratorCallKind::WaveformEffect;
    call.repeat = repeat;
    std::string refusal;
    if (apiLevel < EFFECTS_API_LEVEL) refusal = "effects need platform level 26";
    else refusal = CheckTimings(timings, repeat);
    // The guard keeps the first reason: all_of is true for an empty list, so "no timings" would
    // otherwise be overwritten. Timings {0, 0} are refused here, {0, 100} pass.
    if (refusal.empty() && std::all_of(timings.begin(), timings.end(), [](std::int64_t t) { return t == 0; }))
        refusal = "no timing above 0";
    // Each timing needs its own amplitude: three timings with two amplitudes are refused.
    if (refusal.empty() && !amplitudes.empty()) {
        if (amplitudes.size() != timings.size()) refusal = "amplitudes and timings differ in length";
        else if (std::any_of(amplitudes.begin(), amplitudes.end(),
                             [](int a) { return a != DEFAULT_AMPLITUDE && (a < 0 || a > 255); }))
            refusal = "an amplitude outside 0-255";
    }
    // The lists are moved only now, because the checks above read them.
    call.timings = std::move(timings);
    call.amplitudes = std::move(amplitudes);
    Add(std::move(call), refusal);
}

void Vibrator::VibratePattern(std::vector<std::int64_t> pattern, int repeat) {
    VibratorCall call;
    call.kind = VibratorCallKind::Pattern;
    call.repeat = repeat;
    // Patterns have no level check, and all-zero timings pass, unlike in a waveform.
    std::string refusal = CheckTimings(pattern, repeat);
    call.timings = std::move(pattern);
    Add(std::move(call), refusal);
}

void Vibrator::Cancel() {
    VibratorCall call;
    call.kind = VibratorCallKind::Cancel;
    Add(std::move(call), "");
}

}  // namespace engine
