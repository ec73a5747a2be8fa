/*
 * Looks up colour and alpha in two independent key lists through one shared template, Sample, then
 * joins the results. The setters sort each list before storing it, and Sample's binary search
 * depends on that order. The lists may differ in length and key times.
 */
#include "engine/math/Gradient.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

template <class Key>
void SortByTime(std::vector<Key>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Value of sorted keys at `time`; `value(key)` reads a key, `blend(a, b, t)` mixes two values.
template <class Key, class Value, class Read, class Blend>
Value Sample(const std::vector<Key>& keys, float time, GradientMode mode, Value none, Read value, Blend blend) {
    if (keys.empty()) return none;
    // NaN fails this comparison and takes the first key's value. Together with the next check it
    // ensures that the search result has a predecessor and is not end().
    if (!(time > keys.front().time)) return value(keys.front());
    if (!(time <= keys.back().time)) return value(keys.back());
    // First key at or after `time`.
    const auto next = std::lower_bound(keys.begin(), keys.end(), time,
                                       [](const Key& k, float t) { return k.time < t; });
    // With Fixed keys at 0, 0.5 and 1, time 0.3 gives the value of the key at 0.5. An exact hit
    // returns the first of several keys sharing that time.
    if (mode == GradientMode::Fixed || next->time == time) return value(*next);
    const Key& prev = *(next - 1);
    // Here prev.time < time < next->time, so the span is not zero: keys at 0.2 and 0.6 with time
    // 0.3 give t = 0.25.
    const float t = Mathf::InverseLerp(prev.time, next->time, time);
    return blend(value(prev), value(*next), t);
}

}  // namespace

Gradient::Gradient()
    : colorKeys_{{Color::White(), 0.0f}, {Color::White(), 1.0f}}, alphaKeys_{{1.0f, 0.0f}, {1.0f, 1.0f}} {}

Color Gradient::Evaluate(float time) const {
    Color c = Sample(
        colorKeys_, time, mode, Color::White(), [](const GradientColorKey& k) { return k.color; },
        [](Color a, Color b, float t) { return Color::LerpUnclamped(a, b, t); });
    // This overwrites the alpha that came along with the colour keys, so it has to follow the
    // colour lookup.
    c.a = Sample(
        alphaKeys_, time, mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; },
        [](float a, float b, float t) { return Mathf::LerpUnclamped(a, b, t); });
    return c;
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    SetColorKeys(std::move(colorKeys));
    SetAlphaKeys(std::move(alphaKeys));
}

void Gradient::SetColorKeys(std::vector<GradientColorKey> colorKeys) {
    SortByTime(colorKeys);
    colorKeys_ = std::move(colorKeys);
}

void Gradient::SetAlphaKeys(std::vector<GradientAlphaKey> alphaKeys) {
    SortByTime(alphaKeys);
    alphaKeys_ = std::move(alphaKeys);
}

}  // namespace engine
