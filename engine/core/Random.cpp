/*
 * Turns raw 32-bit draws into floats, integers, points and rotations. One process-wide Generator
 * holds the state words, the draw counter and any scripted draws, and the samplers reach it only
 * through Draw. Because each Draw moves that shared sequence on, the order of calls inside a
 * sampler is part of its result.
 */
#include "engine/core/Random.h"

#include "engine/math/Mathf.h"

#include <cmath>
#include <cstddef>
#include <utility>

namespace engine::Random {
namespace {

constexpr std::uint32_t kSeedMultiplier = 1812433253u;

RandomState Seeded(int seed) {
    RandomState s;
    s.s0 = static_cast<std::uint32_t>(seed);
    // The added 1 keeps seed 0 from giving four zero words: s0 = 0 leads to s1 = 1.
    s.s1 = s.s0 * kSeedMultiplier + 1u;
    s.s2 = s.s1 * kSeedMultiplier + 1u;
    s.s3 = s.s2 * kSeedMultiplier + 1u;
    return s;
}

struct Generator {
    RandomState state = Seeded(0);
    std::uint64_t draws = 0;
    std::vector<std::uint32_t> script;
    std::size_t scriptNext = 0;
};

Generator& G() {
    static Generator generator;
    return generator;
}

std::uint32_t Draw() {
    Generator& g = G();
    ++g.draws;
    if (g.scriptNext < g.script.size()) {
        const std::uint32_t d = g.script[g.scriptNext++];
        // The list is emptied with its last draw, so the next call falls through to the
        // generator's own state.
        if (g.scriptNext == g.script.size()) {
            g.script.clear();
            g.scriptNext = 0;
        }
        return d;
    }
    RandomState& s = g.state;
    // Uses the old s0, so it must come before the words shift down.
    std::uint32_t t = s.s0 ^ (s.s0 << 11);
    s.s0 = s.s1;
    s.s1 = s.s2;
    s.s2 = s.s3;
    s.s3 = s.s3 ^ (s.s3 >> 19) ^ t ^ (t >> 8);
    return s.s3;
}

// The 23 bits left by the shift convert to float without rounding, so a draw of 0xFFFFFFFF gives
// 8388607 / 8388607, exactly 1.
float UnitFromDraw(std::uint32_t d) { return static_cast<float>(d >> 9) / 8388607.0f; }

float RangeFromUnit(float t, float min, float max) {
    const float v = (1.0f - t) * min + t * max;
    const float lo = min < max ? min : max;
    const float hi = min < max ? max : min;
    // Rounding in the blend can land just past a bound; the clamp brings it back.
    return v < lo ? lo : (v > hi ? hi : v);
}

constexpr float kTwoPi = 2.0f * Mathf::PI;

}  // namespace

void InitState(int seed) { G().state = Seeded(seed); }

RandomState State() { return G().state; }

void SetState(RandomState state) {
    if (state.s0 == 0 && state.s1 == 0 && state.s2 == 0 && state.s3 == 0) state = Seeded(0);
    G().state = state;
}

float Value() { return UnitFromDraw(Draw()); }

float Range(float min, float max) { return RangeFromUnit(Value(), min, max); }

int Range(int min, int max) {
    const std::uint32_t d = Draw();
    const auto umin = static_cast<std::uint32_t>(min);
    const auto umax = static_cast<std::uint32_t>(max);
    // Unsigned wraparound makes negative bounds work: for min = -2, max = 3 the span is 5, and a
    // draw of 7 gives -2 + 2 = 0. Equal bounds skip both branches, so the modulus is never zero.
    if (min < max) return static_cast<int>(umin + d % (umax - umin));
    if (min > max) return static_cast<int>(umin - d % (umin - umax));
    return min;
}

Vector3 InsideUnitSphere() {
    const float z = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, kTwoPi);
    // Volume grows with the cube of the radius, so the cube root spreads points evenly: a value of
    // 0.125 gives radius 0.5, which encloses one eighth of the ball.
    const float radius = std::cbrt(Value());
    const float ring = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
    return Vector3{ring * std::cos(angle), ring * std::sin(angle), z} * radius;
}

Vector3 OnUnitSphere() {
    const float z = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, kTwoPi);
    const float ring = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
    return Vector3{ring * std::cos(angle), ring * std::sin(angle), z}.Normalized();
}

Vector2 InsideUnitCircle() {
    const float angle = Range(0.0f, kTwoPi);
    // Area grows with the square of the radius: a value of 0.25 gives radius 0.5, which encloses a
    // quarter of the disc.
    const float radius = std::sqrt(Value());
    return Vector2{std::cos(angle) * radius, std::sin(angle) * radius};
}

Quaternion RotationUniform() {
    const float u1 = Value();
    const float u2 = Value();
    const float u3 = Value();
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    const Quaternion q{a * std::sin(kTwoPi * u2), a * std::cos(kTwoPi * u2), b * std::sin(kTwoPi * u3),
                       b * std::cos(kTwoPi * u3)};
    // The squares of a and b sum to 1, so the length is already 1 apart from rounding, which this
    // removes.
    return Quaternion::Normalize(q);
}

Quaternion Rotation() { return RotationUniform(); }

std::uint64_t DrawCount() { return G().draws; }

void ScriptDraws(std::vector<std::uint32_t> draws) {
    Generator& g = G();
    g.script = std::move(draws);
    g.scriptNext = 0;
}

}  // namespace engine::Random
