/*
 * Holds one program-wide quality state next to a fixed table of levels. SetQualityLevel copies a
 * level's values into the state, and the single setters then change the state without touching the
 * table or the level index. These setters raise the event after writing, so listeners read the new
 * values.
 */
#include "engine/render/QualitySettings.h"

#include "engine/core/Debug.h"

#include <algorithm>

namespace engine::QualitySettings {
namespace {

struct Level {
    std::string name;
    int antiAliasing;
    int vSyncCount;
};

const std::vector<Level>& Levels() {
    static const auto* levels = new std::vector<Level>{{"Low", 0, 0}, {"High", 2, 0}};
    return *levels;
}

struct QualityState {
    // These starting values repeat the "High" entry of Levels(), so change the two together.
    int level = 1;
    int antiAliasing = 2;
    int vSyncCount = 0;
    Event<> changed;
};

QualityState& S() {
    static auto* state = new QualityState();  // outlives every static object
    return *state;
}

// Tested from the highest down, so the first match is the largest that fits: 6 gives 4, 100 gives
// 8, and a negative count gives 0.
int FitSamples(int samples) {
    if (samples >= 8) return 8;
    if (samples >= 4) return 4;
    if (samples >= 2) return 2;
    return 0;
}

}  // namespace

const std::vector<std::string>& Names() {
    static const auto* names = [] {
        auto* out = new std::vector<std::string>();
        for (const Level& l : Levels()) out->push_back(l.name);
        return out;
    }();
    return *names;
}

int GetQualityLevel() { return S().level; }

void SetQualityLevel(int index, bool) {
    const auto& levels = Levels();
    if (index < 0 || index >= static_cast<int>(levels.size())) {
        Debug::LogWarningFormat("QualitySettings.SetQualityLevel: there is no quality level {0}.", index);
        return;
    }
    QualityState& s = S();
    s.level = index;
    s.antiAliasing = levels[static_cast<std::size_t>(index)].antiAliasing;
    s.vSyncCount = levels[static_cast<std::size_t>(index)].vSyncCount;
    s.changed.Invoke();
}

int AntiAliasing() { return S().antiAliasing; }

void SetAntiAliasing(int samples) {
    S().antiAliasing = FitSamples(samples);
    S().changed.Invoke();
}

int VSyncCount() { return S().vSyncCount; }

void SetVSyncCount(int count) {
    // Out-of-range counts are pulled to the nearest end: 7 becomes 4 and -1 becomes 0.
    S().vSyncCount = std::clamp(count, 0, 4);
    S().changed.Invoke();
}

Event<>& Changed() { return S().changed; }

// Listeners stay attached, and the event is not raised.
void Reset() {
    QualityState& s = S();
    s.level = 1;
    s.antiAliasing = Levels()[1].antiAliasing;
    s.vSyncCount = Levels()[1].vSyncCount;
}

}  // namespace engine::QualitySettings
