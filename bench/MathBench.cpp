// Costs of the maths calls that run per object per frame.

#include "engine/core/Random.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"

#include <benchmark/benchmark.h>

using namespace engine;

static void RandomValue(benchmark::State& state) {
    // A fixed seed makes each run draw the same sequence.
    Random::InitState(1);
    for (auto _ : state) benchmark::DoNotOptimize(Random::Value());
}
BENCHMARK(RandomValue);

static void QuaternionRotatePoint(benchmark::State& state) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    Vector3 v{1, 2, 3};
    for (auto _ : state) {
        // Each result is the next input, so the calls form a dependency chain and cannot be
        // computed once ahead of the loop. A rotation keeps the length, so v stays near 3.74, the
        // square root of 14.
        v = q * v;
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(QuaternionRotatePoint);

static void EulerAndBack(benchmark::State& state) {
    float a = 0;
    for (auto _ : state) {
        // The angles change on every pass, starting with 0.5, 1 and 1.5, so the conversion covers
        // many orientations.
        a += 0.5f;
        benchmark::DoNotOptimize(Quaternion::Euler(a, 2 * a, 3 * a).EulerAngles());
    }
}
BENCHMARK(EulerAndBack);

static void MatrixTrsAndInverse(benchmark::State& state) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    for (auto _ : state) benchmark::DoNotOptimize(Matrix4x4::TRS({1, 2, 3}, q, {1, 2, 1}).Inverse());
}
BENCHMARK(MatrixTrsAndInverse);

static void CurveEvaluate(benchmark::State& state) {
    const AnimationCurve curve{{0, 0, 0, 0}, {0.25f, 1, 0, 0}, {0.5f, 0.2f, 1, 1}, {1, 1, 0, 0}};
    float t = 0;
    for (auto _ : state) {
        // Sweeps the curve in about 1,000 steps, then restarts at 0. The test comes before the
        // addition, so one sample per sweep lies just past the last key at 1.
        t = t > 1 ? 0 : t + 0.001f;
        benchmark::DoNotOptimize(curve.Evaluate(t));
    }
}
BENCHMARK(CurveEvaluate);

static void PerlinNoise(benchmark::State& state) {
    float t = 0;
    for (auto _ : state) {
        t += 0.01f;
        benchmark::DoNotOptimize(Mathf::PerlinNoise(t, 17.5f));
    }
}
BENCHMARK(PerlinNoise);

static void SmoothDamp(benchmark::State& state) {
    float current = 0;
    // Velocity is carried between calls along with current, because each step continues the motion
    // of the one before.
    float velocity = 0;
    for (auto _ : state) {
        current = Mathf::SmoothDamp(current, 100, velocity, 0.3f, Mathf::Infinity, 0.016f);
        benchmark::DoNotOptimize(current);
    }
}
BENCHMARK(SmoothDamp);
