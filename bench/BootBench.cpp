// Start to the main menu with the first planet loaded, headless and with the content loading
// included (goal: under 1 s). Each iteration is a cold start of the game in a fresh data folder:
// the first scene, the game scene, the three save records, the publisher SDK (ready at once), the
// asset system, the screens and the level, until the loading screen has faded into the menu. The
// frames are run back to back on the virtual clock, so the time measured is the work, not the
// game seconds the bar and the fades take.

#include "core/DeviceInfo.h"
#include "core/EventManager.h"
#include "core/GameBoot.h"
#include "core/GameManager.h"
#include "core/assets/AssetManager.h"
#include "core/remote/Remotes.h"
#include "core/save/Save.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/io/DataFolder.h"
#include "presentation/ui/GameUI.h"
#include "presentation/ui/LoadingScreen.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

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

bool AtMainMenu() {
    GameManager* manager = GameManager::I();
    LoadingScreen* loading = GameUI::I() ? GameUI::I()->LoadingScreen() : nullptr;
    return manager && manager->Loaded() && loading && loading->Group() && loading->Group()->Alpha() == 0;
}

void BM_StartToMainMenu(benchmark::State& state) {
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-boot-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        engine::DataFolder::SetPath(pattern);
        Clean();
        state.ResumeTiming();

        GameBoot::Options options;
        options.contentFolder = QV_CONTENT_DIR;
#ifdef QV_GENERATED_CONTENT_DIR
        options.generatedContentFolder = QV_GENERATED_CONTENT_DIR;
#endif
        options.dataFolder = pattern;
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

