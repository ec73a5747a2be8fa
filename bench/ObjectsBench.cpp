// Speed of the object model: per-frame behaviour dispatch and the weak-handle null test.
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class Ticking : public engine::Behaviour {
public:
    int ticks = 0;

protected:
    void Update() override { ++ticks; }
};

// 10,000 behaviours' Update, dispatched as the frame does it (goal: under 0.5 ms).
void BM_UpdateDispatch10k(benchmark::State& state) {
    engine::Application::Shutdown();
    for (int i = 0; i < 10000; ++i) engine::GameObject::Create("B")->AddComponent<Ticking>();
    engine::Application::RunHeadless(1, 0.0f);  // runs the Starts
    for (auto _ : state) engine::Application::RunHeadless(1, 0.0f);
    state.SetItemsProcessed(state.iterations() * 10000);
    engine::Application::Shutdown();
}
BENCHMARK(BM_UpdateDispatch10k)->Unit(benchmark::kMicrosecond);

}  // namespace

// The same two calls written as a plain loop over the same objects, for comparing the dispatch
// with: virtual functions of the behaviour's own (first) table, as Update and LateUpdate are.
// Outside the anonymous namespace and never inlined, so that the calls stay calls (the compiler
// would otherwise guess the one override and inline its body into the loop).
class TickingTwice : public engine::Behaviour {
public:
    int ticks = 0;
    [[gnu::noinline]] virtual void RawUpdate() { ++ticks; }
    [[gnu::noinline]] virtual void RawLateUpdate() { ticks += 2; }

protected:
    void Update() override { ++ticks; }
    void LateUpdate() override { ticks += 2; }
};

namespace {

std::vector<TickingTwice*> MakeTickingTwice() {
    engine::Application::Shutdown();
    std::vector<TickingTwice*> all;
    for (int i = 0; i < 10000; ++i) all.push_back(engine::GameObject::Create("B")->AddComponent<TickingTwice>());
    engine::Application::RunHeadless(1, 0.0f);  // runs the Starts
    return all;
}

// A frame of 10,000 behaviours' Update and LateUpdate (goal: within 1.5x of the raw loop below,
// over the same objects).
void BM_UpdateAndLateUpdate10k(benchmark::State& state) {
    MakeTickingTwice();
    for (auto _ : state) engine::Application::RunHeadless(1, 0.0f);
    state.SetItemsProcessed(state.iterations() * 10000);
    engine::Application::Shutdown();
}
BENCHMARK(BM_UpdateAndLateUpdate10k)->Unit(benchmark::kMicrosecond);

// Two loops of virtual calls over the same 10,000 behaviours.
void BM_RawVirtualLoop10k(benchmark::State& state) {
    std::vector<TickingTwice*> all = MakeTickingTwice();
    benchmark::DoNotOptimize(all.data());
    for (auto _ : state) {
        for (TickingTwice* t : all) t->RawUpdate();
        for (TickingTwice* t : all) t->RawLateUpdate();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    engine::Application::Shutdown();
}
BENCHMARK(BM_RawVirtualLoop10k)->Unit(benchmark::kMicrosecond);

// The null test of a live handle and of a dead one.
void BM_RefNullTest(benchmark::State& state) {
    engine::Application::Shutdown();
    std::vector<engine::Ref<engine::GameObject>> refs;
    for (int i = 0; i < 1024; ++i) refs.emplace_back(engine::GameObject::Create("R"));
    for (int i = 0; i < 1024; i += 2) engine::Object::DestroyImmediate(refs[i].Get());
    for (auto _ : state) {
        int alive = 0;
        for (const auto& r : refs) alive += r ? 1 : 0;
        benchmark::DoNotOptimize(alive);
    }
    state.SetItemsProcessed(state.iterations() * 1024);
    refs.clear();
    engine::Application::Shutdown();
}
BENCHMARK(BM_RefNullTest);

// Reading the world position of a deep child while its root moves each time (cache refresh).
void BM_TransformDirtyChain(benchmark::State& state) {
    engine::Application::Shutdown();
    engine::Transform* root = engine::GameObject::Create("root")->transform();
    engine::Transform* leaf = root;
    for (int i = 0; i < 8; ++i) {
        leaf = engine::GameObject::Create("link", leaf)->transform();
        leaf->SetLocalPosition({0, 1, 0});
    }
    float x = 0;
    for (auto _ : state) {
        root->SetLocalPosition({x += 0.001f, 0, 0});
        benchmark::DoNotOptimize(leaf->Position());
    }
    engine::Application::Shutdown();
}
BENCHMARK(BM_TransformDirtyChain);

}  // namespace
