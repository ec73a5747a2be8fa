// Speed of the UI: one frame of layout and pointer hit testing over a full canvas, and parsing
// an amount label with item icons.
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScreenSpace.h"
#include "engine/ui/SpriteSheetRegistry.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const char* const SHEETS[] = {"Wood", "Stone", "Iron"};

std::vector<std::unique_ptr<engine::SpriteSheet>> RegisterSheets() {
    std::vector<std::unique_ptr<engine::SpriteSheet>> sheets;
    for (const char* name : SHEETS) {
        sheets.push_back(std::make_unique<engine::SpriteSheet>(name));
        sheets.back()->Add(std::make_unique<engine::Sprite>(
            name, std::make_unique<engine::Texture2D>(name, 64, 64, std::vector<std::uint8_t>{})));
        engine::SpriteSheetRegistry::Register(sheets.back().get());
    }
    return sheets;
}

engine::RectTransform* Element(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                               engine::Vector2 size) {
    engine::RectTransform* rt = engine::RectTransform::Create(name, parent);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// A HUD-like canvas of 300 elements: 10 panels (each with a canvas group) of 29 children, 50 of
// which are amount labels with an icon, the rest images (some of them buttons); one panel
// scrolls every frame, five labels change their amount every frame, and two fingers are held on
// the screen. Each iteration is one frame's input step (sampling, canvas rebuild, hit tests and
// event delivery) plus reading the labels' runs as drawing would (goal: under 0.3 ms).
void BM_UiFrameLayoutAndHitTest(benchmark::State& state) {
    engine::Application::Shutdown();
    engine::ScreenSpace::SetScreenSize({1080, 1920});
    const auto sheets = RegisterSheets();
    engine::ScriptedInputSource source;
    source.mousePresent = false;
    engine::Input::SetSource(&source);
    engine::EventSystem::Current().Reset();

    auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
    canvas->scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1080, 1920};
    std::vector<engine::Text*> labels;
    engine::RectTransform* scrolling = nullptr;
    int elements = 0;
    for (int p = 0; p < 10; ++p) {
        engine::RectTransform* panel = Element("Panel", canvas->transform(), {0, -900.0f + 180.0f * p}, {1000, 170});
        panel->gameObject()->AddComponent<engine::Image>();
        panel->gameObject()->AddComponent<engine::CanvasGroup>()->SetAlpha(0.9f);
        ++elements;
        if (p == 4) scrolling = panel;
        for (int i = 0; i < 29; ++i) {
            engine::RectTransform* item = Element("Item", panel, {-480.0f + 34.0f * i, 0}, {30, 150});
            ++elements;
            if (i % 6 == 0 && labels.size() < 50) {
                auto* text = item->gameObject()->AddComponent<engine::Text>();
                text->SetText(std::to_string(i * 7) + "<sprite=\"" + SHEETS[i % 3] + "\" index=0>");
                labels.push_back(text);
            } else {
                item->gameObject()->AddComponent<engine::Image>();
                if (i % 5 == 0) item->gameObject()->AddComponent<engine::Button>();
            }
        }
    }
    while (labels.size() < 50) {  // top up to exactly 50 labels
        auto* text = Element("Label", canvas->transform(), {0, 0}, {10, 10})->gameObject()->AddComponent<engine::Text>();
        text->SetText("0<sprite=\"Wood\" index=0>");
        labels.push_back(text);
        ++elements;
    }
    state.counters["elements"] = elements;

    source.Push(engine::InputEvent::TouchDown(1, {300, 700}));
    source.Push(engine::InputEvent::TouchDown(2, {800, 1500}));
    engine::Input::Update();
    engine::EventSystem::Current().Process();

    int frame = 0;
    for (auto _ : state) {
        ++frame;
        scrolling->SetAnchoredPosition({static_cast<float>(frame % 200) - 100.0f, scrolling->AnchoredPosition().y});
        for (int i = 0; i < 5; ++i)
            labels[static_cast<std::size_t>((frame * 5 + i) % 50)]->SetText(std::to_string(frame + i) +
                                                                             "<sprite=\"Stone\" index=0>");
        engine::Input::Update();
        engine::EventSystem::Current().Process();
        std::size_t runs = 0;
        for (const engine::Text* label : labels) runs += label->Parsed().Runs().size();
        benchmark::DoNotOptimize(runs);
    }
    engine::Input::SetSource(nullptr);
    engine::EventSystem::Current().Reset();
    engine::SpriteSheetRegistry::Clear();
    engine::Application::Shutdown();
}
BENCHMARK(BM_UiFrameLayoutAndHitTest)->Unit(benchmark::kMicrosecond);

const char* const THREE_ICONS =
    "1.2K<sprite=\"Wood\" index=0> <size=80%>+35</size><sprite=\"Stone\" index=0><br><color=#FFD000>7</color>"
    "<sprite=\"Iron\" index=0>";

// Parsing a label with three sprite tags into a label's kept runs (goal: under 2 us).
void BM_ParseLabelThreeSprites(benchmark::State& state) {
    const auto sheets = RegisterSheets();
    engine::RichText text;
    for (auto _ : state) {
        text.Assign(THREE_ICONS, 36, engine::Color::White());
        benchmark::DoNotOptimize(text.Sprites().data());
    }
    engine::SpriteSheetRegistry::Clear();
}
BENCHMARK(BM_ParseLabelThreeSprites);

// The same into a new object each time (allocating its storage).
void BM_ParseLabelThreeSpritesFresh(benchmark::State& state) {
    const auto sheets = RegisterSheets();
    for (auto _ : state) {
        engine::RichText text = engine::RichText::Parse(THREE_ICONS, 36, engine::Color::White());
        benchmark::DoNotOptimize(text.Sprites().data());
    }
    engine::SpriteSheetRegistry::Clear();
}
BENCHMARK(BM_ParseLabelThreeSpritesFresh);

}  // namespace
