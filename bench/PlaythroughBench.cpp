// The first planet's recorded play-through (main menu, start, a walk to a gang and on), headless
// at a fixed frame of 1/60 s from a cold start in an empty data folder, as the play-through
// tests run it: the content, the boot, the level and every frame of the recording. Reports the
// simulated seconds per wall-clock second (goal: at least 60 on one core) of the whole run, and
// of the play after the start flow (which is what a longer play-through adds to the boot).
#include "core/DeviceInfo.h"
#include "core/EventManager.h"
#include "core/GameBoot.h"
#include "core/assets/AssetManager.h"
#include "core/remote/Remotes.h"
#include "core/save/Save.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/DataFolder.h"
#include "engine/io/File.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The recording taps "start" at frame 300; by frame 400 the start flow has ended and play begins.
constexpr int PLAY_FROM_FRAME = 400;

void Clean() {
    engine::Application::Shutdown();
    AssetManager::Shutdown();
    engine::AssetCatalogue::Shutdown();
    engine::Input::SetSource(nullptr);
    Remotes::Reset();
    DeviceInfo::Reset();
    Save::SetSettingsData(Save::SettingsSaveData());
    Save::SetGameData(Save::GameSaveData());
    Save::SetItemData(Save::ItemSaveData());
    EventManager::Initialize();
}

void BM_FirstPlanetPlaythrough(benchmark::State& state) {
    const std::filesystem::path recording = std::filesystem::path(QV_CONTENT_DIR).parent_path() / "tests" / "fixtures" /
                                            "playthroughs" / "FirstPlanetWalkToAGang.replay";
    const engine::TextResult replay = engine::File::ReadAllText(recording.string());
    if (!replay) {
        state.SkipWithError("the recording cannot be read");
        return;
    }
    double simulated = 0, wall = 0;          // the whole run
    double playSimulated = 0, playWall = 0;  // from the start of play on
    for (auto _ : state) {
        state.PauseTiming();
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-playthrough-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        engine::DataFolder::SetPath(pattern);
        Clean();
        engine::Random::InitState(1);
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        {
            GameBoot::Options options;
            options.contentFolder = QV_CONTENT_DIR;
#ifdef QV_GENERATED_CONTENT_DIR
            options.generatedContentFolder = QV_GENERATED_CONTENT_DIR;
#endif
            options.dataFolder = pattern;
            GameBoot boot(options);
            std::string error;
            if (!boot.LoadReplay(replay.text, &error)) state.SkipWithError(error.c_str());
            // The boot and the start flow, then the play itself.
            engine::Application::RunHeadless(PLAY_FROM_FRAME, 1.0f / 60.0f);
            const auto playing = std::chrono::steady_clock::now();
            const double playStart = engine::Time::Time();
            engine::Application::RunHeadless(boot.ReplayFrames() - PLAY_FROM_FRAME, 1.0f / 60.0f);
            const auto end = std::chrono::steady_clock::now();
            simulated += engine::Time::Time();
            wall += std::chrono::duration<double>(end - start).count();
            playSimulated += engine::Time::Time() - playStart;
            playWall += std::chrono::duration<double>(end - playing).count();
            state.PauseTiming();
            Clean();
        }
        std::error_code ignored;
        std::filesystem::remove_all(pattern, ignored);
        state.ResumeTiming();
    }
    state.counters["simulated_s_per_wall_s"] = wall > 0 ? simulated / wall : 0;
    state.counters["play_simulated_s_per_wall_s"] = playWall > 0 ? playSimulated / playWall : 0;
}
BENCHMARK(BM_FirstPlanetPlaythrough)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
