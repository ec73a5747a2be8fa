// Speed of the windowed drawing (run under Xvfb with Mesa's software renderer when there is no
// display): one frame of a 2,562-tile planet (statically batched), 200 low-poly animated pawns
// (one model, instanced), 300 UI images and 50 labels at 1280 x 720.
//
// Reported per frame: "prepare_ms" is the CPU time of the drawing code before it issues draws
// (canvas rebuild, collecting, culling and sorting the scene, building the UI's geometry), "ui_ms"
// the part of it spent on the UI (canvas rebuild and geometry);
// "draws" the draw calls; the benchmark's own time is the whole frame (every stage of the loop,
// drawing, and glFinish so the software renderer's work counts).
#include "tests/support/GlbWriter.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/ModelAsset.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/StaticBatching.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hexsphere/Hexsphere.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using namespace engine;

// mode 0: whole frames; 1: drawing only (DrawFrame + glFinish, no loop stages, nothing shown).
void Run(benchmark::State& state, int mode) {
    WindowOptions options;
    options.width = 1280;
    options.height = 720;
    options.hidden = true;
    std::string error;
    if (!Window::Open(options, error)) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    gl::GlRenderer* renderer = gl::GlRenderer::Install();
    RegisterEngineTypes();
    QualitySettings::SetVSyncCount(0);  // measure the frame, not the display

    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->transform()->SetPosition({0, 6, -22});
    camera->transform()->LookAt(Vector3::Zero());
    GameObject::Create("Sun")->AddComponent<Light>()->transform()->SetEulerAngles({50, 30, 0});

    Material ground("Standard"), rock("Standard");
    ground.SetColor(Color{0.3f, 0.7f, 0.3f, 1});
    rock.SetColor(Color{0.6f, 0.6f, 0.6f, 1});
    auto* planet = GameObject::Create("Planet")->AddComponent<Hexsphere>();
    planet->detailLevel = 4;
    planet->GenerateTileColliders = false;
    planet->tileScale = 8;
    planet->GroupMaterials_Hex = {Ref<Material>(&ground), Ref<Material>(&rock)};
    planet->GroupMaterials_Pent = planet->GroupMaterials_Hex;
    planet->BuildPlanet();
    planet->generateRandomRegions();
    StaticBatching::Combine(planet->gameObject());

    const std::string glb = testsupport::TestModelGlb();
    GameObject* pawnTemplate = nullptr;
    auto model = ModelAsset::Load(std::span(reinterpret_cast<const std::uint8_t*>(glb.data()), glb.size()), "Pawn", nullptr,
                                  pawnTemplate, error);
    pawnTemplate->SetActive(false);
    auto controller = AnimatorController::FromJson(
        R"({"layers": [{"name": "Base", "states": [{"name": "Wave", "clip": "Wave", "loop": true}]}]})");
    for (int i = 0; i < 200; ++i) {
        GameObject* pawn = Instantiate(pawnTemplate);
        pawn->SetActive(true);
        const float a = static_cast<float>(i) * 0.7f, r = 8.5f + static_cast<float>(i % 5) * 0.3f;
        pawn->transform()->SetPosition({std::cos(a) * r, std::sin(a * 0.3f) * 3, std::sin(a) * r});
        pawn->transform()->SetLocalScale(Vector3::One() * 0.4f);
        pawn->AddComponent<Animator>()->SetRuntimeAnimatorController(controller.get());
    }

    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    for (int i = 0; i < 300; ++i) {
        RectTransform* rt = RectTransform::Create("Image", canvasObject->transform());
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetSizeDelta({40, 40});
        rt->SetAnchoredPosition({20.0f + static_cast<float>(i % 30) * 42, 20.0f + static_cast<float>(i / 30) * 42});
        rt->gameObject()->AddComponent<Image>()->color = Color{1, 1, 1, 0.5f};
    }
    for (int i = 0; i < 50; ++i) {
        RectTransform* rt = RectTransform::Create("Label", canvasObject->transform());
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetSizeDelta({240, 40});
        rt->SetAnchoredPosition({140.0f + static_cast<float>(i % 5) * 250, 480.0f + static_cast<float>(i / 5) * 22});
        auto* label = rt->gameObject()->AddComponent<Text>();
        label->SetText("Wood <color=yellow>" + std::to_string(i * 37) + "</color> 木材");
        label->fontSize = 18;
    }

    Application::RunHeadless(3, 1.0f / 60.0f);  // uploads and the glyphs
    double prepare = 0, ui = 0, draws = 0;
    for (auto _ : state) {
        if (mode == 0) Application::RunHeadless(1, 1.0f / 60.0f);
        else renderer->DrawFrame();
        glFinish();
        prepare += renderer->LastFrame().prepareMs;
        ui += renderer->LastFrame().uiMs;
        draws += renderer->LastFrame().drawCalls;
    }
    state.counters["prepare_ms"] = benchmark::Counter(prepare, benchmark::Counter::kAvgIterations);
    state.counters["ui_ms"] = benchmark::Counter(ui, benchmark::Counter::kAvgIterations);
    state.counters["draws"] = benchmark::Counter(draws, benchmark::Counter::kAvgIterations);

    Application::Shutdown();
    model.reset();
    StaticBatching::Clear();
    gl::GlRenderer::Uninstall();
    Window::Close();
}
void Frame(benchmark::State& state) { Run(state, 0); }
void DrawOnly(benchmark::State& state) { Run(state, 1); }
BENCHMARK(Frame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(DrawOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
