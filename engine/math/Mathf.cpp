/*
 * Implements scalar maths: rounding, interpolation, wrapping, damped motion and gradient noise.
 * The int rounding functions share ToIntSaturated, and the angle functions build on Repeat to find
 * the shorter way round before using linear steps. PerlinNoise combines the hashing, fading and
 * gradient helpers placed just above it. Nothing is remembered between calls; SmoothDamp's
 * velocity lives with the caller.
 */
#include "engine/math/Mathf.h"

#include <array>
#include <climits>
#include <cstdint>

namespace engine::Mathf {
namespace {

int ToIntSaturated(float f) {
    if (std::isnan(f)) return 0;
    // Casting an out-of-range float to int is undefined, so the limits are tested first. The bound
    // is 2^31 because INT_MAX itself has no exact float form; -2^31 does fit and passes through to
    // the cast.
    if (f >= 2147483648.0f) return INT_MAX;
    if (f < -2147483648.0f) return INT_MIN;
    return static_cast<int>(f);
}

template <class T>
T MinOf(std::initializer_list<T> values) {
    if (values.size() == 0) return T{};
    T m = *values.begin();
    for (T v : values) m = Min(m, v);
    return m;
}

template <class T>
T MaxOf(std::initializer_list<T> values) {
    if (values.size() == 0) return T{};
    T m = *values.begin();
    for (T v : values) m = Max(m, v);
    return m;
}

}  // namespace

bool Approximately(float a, float b) {
    // The relative part scales with the operands: near 1000 the tolerance is about 0.001. The
    // Epsilon part keeps the limit above zero, without which 0 would not equal 0 under the strict
    // comparison.
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Min(std::initializer_list<float> values) { return MinOf(values); }
float Max(std::initializer_list<float> values) { return MaxOf(values); }
int Min(std::initializer_list<int> values) { return MinOf(values); }
int Max(std::initializer_list<int> values) { return MaxOf(values); }

float Round(float f) {
    // Infinity minus its own floor would be NaN, so non-finite values leave early; this lets
    // RoundToInt saturate on infinities.
    if (!std::isfinite(f)) return f;
    // In double the fraction is exact for every float, so halves are recognised exactly.
    const double d = f;
    const double down = std::floor(d);
    const double fraction = d - down;
    double result = down;
    // A half moves up only from an odd floor: 2.5 has floor 2 and stays at 2, while -2.5 has floor
    // -3 and becomes -2. The test is != 0 because fmod gives -1 for negative odd values.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(down, 2.0) != 0.0)) result = down + 1.0;
    return static_cast<float>(result);
}

float Floor(float f) { return std::floor(f); }
float Ceil(float f) { return std::ceil(f); }
int RoundToInt(float f) { return ToIntSaturated(Round(f)); }
int FloorToInt(float f) { return ToIntSaturated(std::floor(f)); }
int CeilToInt(float f) { return ToIntSaturated(std::ceil(f)); }

long long FloorToInt64(double d) {
    if (std::isnan(d)) return 0;
    const double f = std::floor(d);
    // The bound is 2^63, since LLONG_MAX is not exactly representable as a double.
    if (f >= 9223372036854775808.0) return LLONG_MAX;
    if (f < -9223372036854775808.0) return LLONG_MIN;
    return static_cast<long long>(f);
}

float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    // A reversed range works too, as both differences change sign: a = 10, b = 0 and value 7.5
    // give 0.25.
    return Clamp01((value - a) / (b - a));
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The cubic 3t^2 - 2t^3 has zero slope at 0 and 1, so motion starts and stops gently.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returning target itself makes the arrival exact, with no rounding remainder for callers that
    // compare against it.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

// Flooring rather than truncating makes negative input wrap upwards: Repeat(-30, 360) is -30 + 360
// = 330. The clamp catches rounding that would land just outside the range.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // The wrapped value runs over two lengths, and the second is folded back: PingPong(5, 3) gives
    // 3 - |5 - 3| = 1.
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20; exactly 180 stays positive.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t) {
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    // The result is not wrapped: halfway from 350 to 10 is 360, not 0.
    return a + delta * Clamp01(t);
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // The target is restated next to current so the linear step takes the short way: from 350 to
    // 10 with maxDelta 5 it aims at 370 and returns 355. When the target is within reach, the line
    // above returns it as passed, here 10 rather than 370.
    return MoveTowards(current, current + delta, maxDelta);
}

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    // No time passes: nothing moves (the overshoot guard below would divide by zero).
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // This closely approximates exp(-x) without calling it; at x = 1 it gives 0.3683 against
    // 0.3679.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the distance to the target is what caps the speed, so target is then moved to match
    // the limited distance and the real one is kept in originalTarget for the overshoot check.
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    // From 0 towards 10 at rest, with smoothTime 1, deltaTime 0.5 and no effective speed limit,
    // change and temp are both -10, giving output of about 2.63 and velocity of about 7.37.
    float output = target + (change + temp) * decay;
    // The two sides agree when an upward move has passed the target, or when a target at or below
    // current has been reached or passed downwards.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        currentVelocity = 0.0f;
    }
    return output;
}

float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                      float deltaTime) {
    // Shifting the target to within half a turn of current lets the linear spring take the short
    // way; the result may therefore lie outside 0..360.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

namespace {

// A fixed permutation of 0..255 hashing the lattice corners.
constexpr std::array<std::uint8_t, 256> kPermutation = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// The mask keeps sums such as Perm(cx) + cy + 1 inside the table and makes cell 256 equal cell 0,
// which closes the noise period.
int Perm(int i) { return kPermutation[static_cast<std::size_t>(i & 255)]; }

// The first and second derivatives vanish at 0 and 1, so neighbouring cells join without visible
// creases.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Dot product with one of eight gradients: the four diagonals (+-1, +-1) and the four axes.
float Gradient(int hash, float x, float y) {
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}

int Cell(double floored) {
    double m = std::fmod(floored, 256.0);
    // fmod keeps the sign of its input, so cell -1 becomes 255 and the pattern continues across
    // zero. Reducing before the cast also keeps huge coordinates within int range.
    if (m < 0) m += 256.0;
    return static_cast<int>(m);
}

}  // namespace

float PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int cx = Cell(fx);
    const int cy = Cell(fy);
    const float dx = x - fx;
    const float dy = y - fy;
    const float u = Fade(dx);
    const float v = Fade(dy);
    // Hashing x first and then adding y makes each corner's gradient depend on both coordinates,
    // and cells sharing a corner compute the same hash for it.
    const int a = Perm(cx) + cy;
    const int b = Perm(cx + 1) + cy;
    // Each corner's gradient is dotted with the offset from that corner to the point, hence dx - 1
    // for the right-hand corners.
    const float bottom = LerpUnclamped(Gradient(Perm(a), dx, dy), Gradient(Perm(b), dx - 1.0f, dy), u);
    const float top = LerpUnclamped(Gradient(Perm(a + 1), dx, dy - 1.0f), Gradient(Perm(b + 1), dx - 1.0f, dy - 1.0f), u);
    // Signed noise is mapped from -1..1 to 0..1. On a lattice point the corner's offset is zero
    // and the other corners have no weight, so the result is (0 + 1) * 0.5 = 0.5.
    return Clamp01((LerpUnclamped(bottom, top, v) + 1.0f) * 0.5f);
}

}  // namespace engine::Mathf
