// 10,000 suspended routines on game-seconds waits, resumed by the scheduler each frame.
#include "engine/core/Routine.h"

#include "engine/core/Time.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

constexpr int kRoutines = 10000;
constexpr float kFrame = 0.02f;

Routine Wait(float seconds, long* resumes) {
    for (;;) {
        co_await WaitForSeconds{seconds};
        ++*resumes;
    }
}

void RunFrames(benchmark::State& state, float wait) {
    TimeDriver::Reset();
    RoutineScheduler scheduler;
    long resumes = 0;
    for (int i = 0; i < kRoutines; ++i) scheduler.Start(Wait(wait, &resumes), nullptr);
    for (auto _ : state) {
        TimeDriver::BeginFrame(kFrame);
        scheduler.ResumeUpdate();
        scheduler.ResumeEndOfFrame();
    }
    state.counters["resumes/frame"] = benchmark::Counter(static_cast<double>(resumes) / state.iterations());
    scheduler.Clear();
    TimeDriver::Reset();
}

// Every routine's wait is due every frame: 10,000 resumes per frame.
void BM_ResumeAllDueEachFrame(benchmark::State& state) { RunFrames(state, kFrame / 2); }
// No wait is due: the cost of passing over 10,000 waiting routines.
void BM_SkipWaitsNotDue(benchmark::State& state) { RunFrames(state, 1e9f); }

}  // namespace

BENCHMARK(BM_ResumeAllDueEachFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SkipWaitsNotDue)->Unit(benchmark::kMicrosecond);
