// The first planet's longest play-through (main menu, start, loot, three trees, the wood
// refinery, the second axe, the bridge and the bandits' fight; a plan), headless
// at a fixed frame of 1/60 s from a cold start in an empty data folder, as the play-through
// tests run it: the content, the boot, the level and every frame of the recording. Reports the
// simulated seconds per wall-clock second (goal: at least 60 on one core) of the whole run, and
// of the play after the start flow (which is what a longer play-through adds to the boot); and the
// same per second of the process's processor time (every thread's, the save writer's too), which a
// loaded machine leaves steadier. The saves are written to the system's temporary folder as the
// game writes them (synced); TMPDIR chooses the disk.
#include "BenchBoot.h"
#include "core/save/SaveFile.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/io/File.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

namespace {

// The plan taps "start" at frame 300; by frame 400 the start flow has ended and play begins.
constexpr int PLAY_FROM_FRAME = 400;

using benchboot::Clean;

struct Timings {
    double simulated = 0, wall = 0, processor = 0;          // the whole run
    double playSimulated = 0, playWall = 0, playProcessor = 0;  // from the start of play on
};

double ProcessorSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// One start in a fresh data folder, played to the recording's end; false with the reason when the
// recording is not understood.
bool PlayOnce(const std::string& replay, Timings& timings, std::string& error) {
    const std::string folder = benchboot::FreshDataFolder("qv-playthrough-bench");
    Clean();
    engine::Random::InitState(1);
    bool ok = true;
    const auto start = std::chrono::steady_clock::now();
    const double startProcessor = ProcessorSeconds();
    {
        GameBoot boot(benchboot::BootOptions(folder));
        ok = boot.LoadReplay(replay, &error);
        // The boot and the start flow, then the play itself.
        engine::Application::RunHeadless(PLAY_FROM_FRAME, 1.0f / 60.0f);
        const auto playing = std::chrono::steady_clock::now();
        const double playingProcessor = ProcessorSeconds();
        const double playStart = engine::Time::Time();
        engine::Application::RunHeadless(boot.ReplayFrames() - PLAY_FROM_FRAME, 1.0f / 60.0f);
        SaveFile::Flush();  // the run ends with its saves on the disk
        const auto end = std::chrono::steady_clock::now();
        const double endProcessor = ProcessorSeconds();
        timings.processor += endProcessor - startProcessor;
        timings.playProcessor += endProcessor - playingProcessor;
        timings.simulated += engine::Time::Time();
        timings.wall += std::chrono::duration<double>(end - start).count();
        timings.playSimulated += engine::Time::Time() - playStart;
        timings.playWall += std::chrono::duration<double>(end - playing).count();
        Clean();
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return ok;
}

void BM_FirstPlanetPlaythrough(benchmark::State& state) {
    const std::filesystem::path recording = std::filesystem::path(QV_CONTENT_DIR).parent_path() / "tests" / "fixtures" /
                                            "playthroughs" / "FirstPlanetFromTheStart.plan";
    const engine::TextResult replay = engine::File::ReadAllText(recording.string());
    std::string error;
    Timings warmUp;  // the first start reads every file cold
    if (!replay || !PlayOnce(replay.text, warmUp, error)) {
        state.SkipWithError(replay ? error.c_str() : "the recording cannot be read");
        return;
    }
    Timings timings;
    for (auto _ : state) PlayOnce(replay.text, timings, error);
    state.counters["simulated_s_per_wall_s"] = timings.wall > 0 ? timings.simulated / timings.wall : 0;
    state.counters["play_simulated_s_per_wall_s"] = timings.playWall > 0 ? timings.playSimulated / timings.playWall : 0;
    state.counters["simulated_s_per_cpu_s"] = timings.processor > 0 ? timings.simulated / timings.processor : 0;
    state.counters["play_simulated_s_per_cpu_s"] =
        timings.playProcessor > 0 ? timings.playSimulated / timings.playProcessor : 0;
}
BENCHMARK(BM_FirstPlanetPlaythrough)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
