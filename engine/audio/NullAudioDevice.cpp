/*
 * Turns elapsed real time into whole frames to mix and, while capture is on, keeps the submitted
 * samples in a bounded buffer.
 */
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace engine {

NullAudioDevice::NullAudioDevice(int rate) : sampleRate(std::max(rate, 1)) {}

int NullAudioDevice::FramesWanted(double now) {
    // The first call, or a clock that went backwards, only sets the baseline and drops any
    // fraction owed.
    if (!started || now < lastNow) {
        started = true;
        lastNow = now;
        owed = 0;
        return 0;
    }
    const double elapsed = now - lastNow;
    lastNow = now;
    if (!capture) return 0;
    owed += elapsed * sampleRate;
    // A small tolerance keeps times like 0.02 s, not exact in float, from losing a frame.
    const double whole = std::floor(std::min(owed + 1e-3, MAX_CAPTURE_SECONDS * sampleRate));
    // The tolerance can round up past what is owed, so the remainder stops at zero.
    owed = std::max(owed - whole, 0.0);
    return static_cast<int>(whole);
}

void NullAudioDevice::Submit(std::span<const float> interleaved) {
    if (!capture) return;
    captured.insert(captured.end(), interleaved.begin(), interleaved.end());
    const auto limit = static_cast<std::size_t>(MAX_CAPTURE_SECONDS * sampleRate) * CHANNELS;
    if (captured.size() > limit) captured.erase(captured.begin(), captured.end() - static_cast<std::ptrdiff_t>(limit));
}

}  // namespace engine
