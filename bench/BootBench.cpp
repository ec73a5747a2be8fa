// Start to the main menu with the first planet loaded, headless and with the content loading
// included (goal: under 1 s). Each iteration is a cold start of the game in a fresh data folder:
// the first scene, the game scene, the three save records, the publisher SDK (ready at once), the
// asset system, the screens and the level, until the loading screen has faded into the menu. The
// frames are run back to back on the virtual clock, so the time measured is the work, not the
// game seconds the bar and the fades take.

#include "BenchBoot.h"
#include "core/GameManager.h"
#include "presentation/ui/GameUI.h"
#include "presentation/ui/LoadingScreen.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using benchboot::Clean;

bool AtMainMenu() {
    GameManager* manager = GameManager::I();
    LoadingScreen* loading = GameUI::I() ? GameUI::I()->LoadingScreen() : nullptr;
    return manager && manager->Loaded() && loading && loading->Group() && loading->Group()->Alpha() == 0;
}

void BM_StartToMainMenu(benchmark::State& state) {
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string pattern = benchboot::FreshDataFolder("qv-boot-bench");
        Clean();
        state.ResumeTiming();

        GameBoot::Options options = benchboot::BootOptions(pattern);
        options.platformSettingsText = R"({"sdk": {"initializeDelay": 0}})";
        {
            GameBoot boot(options);
            frames = 0;
            while (!AtMainMenu() && frames < 2000) {
                engine::Application::RunHeadless(1, 1.0f / 60.0f);
                ++frames;
            }
            if (!AtMainMenu()) state.SkipWithError("the boot did not reach the main menu");
            state.PauseTiming();
            Clean();
        }
        std::error_code error;
        std::filesystem::remove_all(pattern, error);
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_StartToMainMenu)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

