// Speed of the content pipeline: the whole generated content built by the tools (goal: under
// 30 s), and the first planet's level template loaded by its address (goal: under 50 ms).
#include "content/ContentBuild.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/EngineTypes.h"
#include "engine/core/Application.h"
#include "world/level/Level.h"
#include "world/level/WorldTypes.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Times the two ends of the content pipeline: building all content into a temporary folder, and
// loading one level from content already built. The first benchmark starts each pass from a
// removed folder and reports the asset count of its latest build. The second does not use that
// output; it reads the configured content folders, so the content must exist there beforehand.
void BM_WholeContentBuild(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qv-content-bench";
    const std::vector<std::filesystem::path> descriptions{std::filesystem::path(QV_CONTENT_DIR) / "planet1/Planet1.bake.json"};
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        const content::ContentBuildResult result = content::BuildAllContent(folder, descriptions);
        if (!result.ok) state.SkipWithError("the content build failed");
        state.counters["assets"] = static_cast<double>(result.assets);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WholeContentBuild)->Unit(benchmark::kSecond)->Iterations(2);

void BM_LoadPlanet1LevelByAddress(benchmark::State& state) {
    engine::Application::Shutdown();
    engine::AssetCatalogue::Shutdown();
    // The engine and world types are registered before the content roots are set and the level is
    // requested.
    engine::RegisterEngineTypes();
    RegisterWorldTypes();
    engine::AssetCatalogue::SetContentRoots({QV_CONTENT_DIR, QV_GENERATED_CONTENT_DIR});
    // After SkipWithError the loop below runs no passes, and control falls through to the two
    // shutdowns.
    if (!engine::AssetCatalogue::Exists("Planet1Level")) state.SkipWithError("no Planet1Level: build the content first");
    for (auto _ : state) {
        auto handle = engine::AssetCatalogue::LoadAssetNow<Level>("Planet1Level");
        if (!handle.Result()) state.SkipWithError("Planet1Level did not load");
        benchmark::DoNotOptimize(handle.Result());
        // The release is not timed, and it gives back this pass's handle before the next pass asks
        // for the level again.
        state.PauseTiming();
        engine::AssetCatalogue::Release(handle);
        state.ResumeTiming();
    }
    engine::AssetCatalogue::Shutdown();
    engine::Application::Shutdown();
}
BENCHMARK(BM_LoadPlanet1LevelByAddress)->Unit(benchmark::kMillisecond);

}  // namespace
