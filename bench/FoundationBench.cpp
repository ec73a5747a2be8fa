// The collection helpers' random members against hand-written loops over the same generator.

#include "foundation/CollectionExt.h"

#include "engine/core/Random.h"

#include <benchmark/benchmark.h>

#include <limits>
#include <numeric>
#include <utility>
#include <vector>

namespace {

// Times a shuffle and a weighted pick from CollectionExt beside plain loops that draw from the
// same engine::Random. Both sides of a pair get equal data and call InitState(1) before the loop,
// so they begin from the same generator state. A shuffle works in place and hands its order on to
// the next iteration, while the weights stay constant.
std::vector<int> Numbers(int count) {
    std::vector<int> values(static_cast<std::size_t>(count));
    std::iota(values.begin(), values.end(), 0);
    return values;
}

std::vector<float> Weights(int count) {
    std::vector<float> weights(static_cast<std::size_t>(count));
    // Every thirteenth weight, starting at index 0, is zero: i = 1 gives 7919 % 13 = 2, i = 13
    // gives 0.
    for (int i = 0; i < count; ++i) weights[i] = static_cast<float>((i * 7919) % 13);
    return weights;
}

void BM_Shuffle(benchmark::State& state) {
    auto values = Numbers(10000);
    engine::Random::InitState(1);
    for (auto _ : state) {
        CollectionExt::Shuffle(values);
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(BM_Shuffle);

void BM_ShuffleByHand(benchmark::State& state) {
    auto values = Numbers(10000);
    engine::Random::InitState(1);
    for (auto _ : state) {
        const int n = static_cast<int>(values.size());
        // Drawing from i upwards leaves settled slots alone and lets an element stay put.
        for (int i = 0; i < n - 1; ++i) std::swap(values[i], values[engine::Random::Range(i, n)]);
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(BM_ShuffleByHand);

void BM_GetRandomWeightedIndex(benchmark::State& state) {
    const auto weights = Weights(1000);
    engine::Random::InitState(1);
    for (auto _ : state) benchmark::DoNotOptimize(CollectionExt::GetRandomWeightedIndex(weights));
}
BENCHMARK(BM_GetRandomWeightedIndex);

int WeightedIndexByHand(const std::vector<float>& weights) {
    const int n = static_cast<int>(weights.size());
    float total = 0;
    for (int i = 0; i < n; ++i) {
        const float w = weights[i];
        // An infinite weight wins at once, without a draw.
        if (w == std::numeric_limits<float>::infinity()) return i;
        if (w >= 0) total += w;
    }
    const float r = engine::Random::Value();
    float sum = 0;
    for (int i = 0; i < n; ++i) {
        const float w = weights[i];
        // The negated test skips NaN as well as zero and negative weights.
        if (!(w > 0)) continue;
        sum += w / total;
        // Weights {1, 3} with r = 0.5: the sum is 0.25, then 1, so index 1 is returned.
        if (r <= sum) return i;
    }
    return -1;
}

void BM_GetRandomWeightedIndexByHand(benchmark::State& state) {
    const auto weights = Weights(1000);
    engine::Random::InitState(1);
    for (auto _ : state) benchmark::DoNotOptimize(WeightedIndexByHand(weights));
}
BENCHMARK(BM_GetRandomWeightedIndexByHand);

}  // namespace
