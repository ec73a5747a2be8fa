// Speed of the gameplay HUD: one frame of 20 resource counters, the tool and armor panel, the
// joystick and 30 info popups, with their layout, animators playing their authored clips,
// routines and pointer hit tests.
#include "core/EventManager.h"
#include "core/save/Save.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/EngineTypes.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/io/DataFolder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScreenSpace.h"
#include "features/economy/ResourceData.h"
#include "foundation/AnimatorEventHandler.h"
#include "presentation/ui/GameUI.h"
#include "presentation/ui/InfoPopup.h"
#include "presentation/ui/InventoryItemPanel.h"
#include "presentation/ui/Joystick.h"
#include "presentation/ui/ResourceCounterPanel.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds a gameplay screen in code and times whole headless frames of it. BM_HudFrame first
// prepares global state such as the data folder, save data, input source and asset catalogue, then
// creates the counters, item panel, joystick and popups. Many of the objects are held inactive
// while their components are added and wired. Each timed pass changes two resources, moves a
// touch, starts a popup and runs one frame of FRAME seconds. The shared state is reset at the end,
// so that later benchmarks do not inherit it.
constexpr float FRAME = 1.0f / 60.0f;
// Also the highest resource type in use: types run from 1 to 20, so counter i shows type i + 1.
constexpr int COUNTERS = 20;
constexpr int POPUPS = 30;

// An authored controller of the content folder, with the clips it names.
engine::AnimatorController* Controller(const std::string& address) {
    // The result is read at once; the caller tests the pointer for null before using it.
    return engine::AssetCatalogue::LoadAssetNow<engine::AnimatorController>(address).Result();
}

engine::RectTransform* Element(const std::string& name, engine::Transform* parent, engine::Vector2 size) {
    engine::RectTransform* rt = engine::RectTransform::Create(name, parent);
    rt->SetSizeDelta(size);
    return rt;
}

// With the anchors at the parent's opposite corners and a size of zero, the label fills its
// parent, because the size then counts as a difference from the anchored area.
engine::Text* Label(engine::Transform* parent) {
    engine::RectTransform* rt = Element("Label", parent, {0, 0});
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    return rt->gameObject()->AddComponent<engine::Text>();
}

// Each iteration is one whole frame of the engine (input, hit tests, updates, animators,
// routines, layout) with two resources changing, the finger moving the joystick and one popup
// starting (goal: under 0.2 ms).
void BM_HudFrame(benchmark::State& state) {
    // The framework may call this function several times while it settles on an iteration count,
    // so each call begins by shutting down whatever is still running.
    engine::Application::Shutdown();
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "qv-hud-bench";
    std::filesystem::create_directories(data);
    // Set before any save data is touched, so the run has a temporary folder of its own.
    engine::DataFolder::SetPath(data.string());
    EventManager::Initialize();
    Save::SetItemData(Save::ItemSaveData());
    Save::SetGameData(Save::GameSaveData());
    // Has to follow SetGameData, which would otherwise replace the value.
    Save::GameData().currentLevel = 1;
    engine::ScreenSpace::SetScreenSize({1080, 1920});
    engine::ScriptedInputSource source;
    source.mousePresent = false;
    // Input is given the address of a local, which is why the source is set back to null before
    // the normal end of this function.
    engine::Input::SetSource(&source);
    engine::EventSystem::Current().Reset();
    engine::EventSystem::Install();

    engine::AssetCatalogue::Shutdown();
    // Types are registered and the content root is set before the first controller is loaded.
    engine::RegisterEngineTypes();
    engine::AssetCatalogue::SetContentRoot(QV_CONTENT_DIR);
    engine::AnimatorController* hudController = Controller("HudItemAnimator");
    engine::AnimatorController* popupController = Controller("InfoPopupAnimator");
    if (!hudController || !popupController) {
        state.SkipWithError("the HUD's animator controllers do not load");
        return;
    }
    // Held by pointer so that the addresses stay fixed while the vector grows; the counters below
    // keep the raw pointers.
    std::vector<std::unique_ptr<ResourceData>> resources;
    for (int t = 1; t <= COUNTERS; ++t) {
        resources.push_back(std::make_unique<ResourceData>());
        resources.back()->type = static_cast<ResourceType>(t);
        resources.back()->spriteAsset = "Wood";
        // The starting amounts differ by type: type 3 begins with 30.
        Save::ItemData().AddResource(static_cast<ResourceType>(t), t * 10, false);
    }

    auto* root = engine::GameObject::Create("GameCanvas");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    // Equal to the screen size set above, so width and height both give a scale of 1, whatever the
    // match value.
    canvas->referenceResolution = {1080, 1920};
    canvas->matchWidthOrHeight = 0.5f;
    // Inactive while GameUI is added, so that its canvas fields are filled before it becomes
    // active. The counters, item panel, joystick and popups follow the same pattern.
    root->SetActive(false);
    auto* ui = root->AddComponent<GameUI>();
    ui->canvas = canvas;
    ui->canvasRectTransform = canvas->rectTransform();
    root->SetActive(true);

    // The counters, in a column.
    engine::RectTransform* panelRect = Element("Counters", root->transform(), {320, 1900});
    panelRect->gameObject()->AddComponent<engine::LayoutGroup>()->spacing = 12;
    auto* counters = panelRect->gameObject()->AddComponent<ResourceCounterPanel>();
    for (int i = 0; i < COUNTERS; ++i) {
        engine::RectTransform* rt = Element("Counter", panelRect, {300, 88});
        rt->gameObject()->SetActive(false);
        // The counter's picture is left out of the pointer hit tests.
        rt->gameObject()->AddComponent<engine::Image>()->raycastTarget = false;
        auto* animator = rt->gameObject()->AddComponent<engine::Animator>();
        animator->SetRuntimeAnimatorController(hudController);
        auto* counter = rt->gameObject()->AddComponent<ResourceCounter>();
        counter->resourceData = resources[static_cast<std::size_t>(i)].get();
        counter->animator = animator;
        counter->text = Label(rt);
        rt->gameObject()->SetActive(true);
        counters->resourceCounters.emplace_back(counter);
    }
    for (int t = 1; t <= COUNTERS; ++t) counters->resourceTypesToShow.push_back(static_cast<ResourceType>(t));
    // Called after both lists are complete, so the refresh has every counter and type to work
    // with.
    counters->RefreshResources(false);

    // The tool and armor panel, expanded, with its buttons.
    engine::RectTransform* toolsRect = Element("Tools", root->transform(), {150, 1000});
    toolsRect->gameObject()->SetActive(false);
    toolsRect->gameObject()->AddComponent<engine::LayoutGroup>()->spacing = 12;
    auto* tools = toolsRect->gameObject()->AddComponent<InventoryItemPanel>();
    for (int i = 0; i < 5; ++i) {
        engine::RectTransform* rt = Element("Item", toolsRect, {150, 170});
        rt->gameObject()->AddComponent<engine::Image>();
        auto* animator = rt->gameObject()->AddComponent<engine::Animator>();
        animator->SetRuntimeAnimatorController(hudController);
        // A pointer to the shared base, so the animator and label can be wired once below for
        // tools and armor alike.
        InventoryPanelItem* item = nullptr;
        // The first three items are tools of types 1 to 3; i = 3 and i = 4 become armor of types 1
        // and 2.
        if (i < 3) {
            auto* tool = rt->gameObject()->AddComponent<ToolItem>();
            tool->toolType = static_cast<ToolType>(i + 1);
            tools->toolItems.emplace_back(tool);
            item = tool;
        } else {
            auto* armor = rt->gameObject()->AddComponent<ArmorItem>();
            armor->armorType = static_cast<ArmorType>(i - 2);
            tools->armorItems.emplace_back(armor);
            item = armor;
        }
        item->animator = animator;
        item->levelLabel = Label(rt);
    }
    // The conditional below yields the panel's field itself, so one assignment fills
    // openButtonObject or closeButtonObject according to the name.
    for (const char* name : {"Open", "Close"}) {
        engine::RectTransform* rt = Element(name, toolsRect, {150, 80});
        rt->gameObject()->AddComponent<engine::Image>();
        rt->gameObject()->AddComponent<engine::Button>();
        (std::string(name) == "Open" ? tools->openButtonObject : tools->closeButtonObject) = rt->gameObject();
    }
    toolsRect->gameObject()->SetActive(true);

    // The joystick over the whole screen.
    engine::RectTransform* stickRect = Element("Joystick", root->transform(), {0, 0});
    stickRect->SetAnchorMin({0, 0});
    stickRect->SetAnchorMax({1, 1});
    stickRect->gameObject()->SetActive(false);
    auto* stick = stickRect->gameObject()->AddComponent<Joystick>();
    stick->canvasGroup = stickRect->gameObject()->AddComponent<engine::CanvasGroup>();
    stick->backgroundRect = Element("Base", stickRect, {280, 280});
    stick->knobRect = Element("Knob", stickRect, {130, 130});
    // Neither the base nor the knob takes pointer hits.
    stick->backgroundRect->gameObject()->AddComponent<engine::Image>()->raycastTarget = false;
    stick->knobRect->gameObject()->AddComponent<engine::Image>()->raycastTarget = false;
    stick->knobRange = 110;
    stickRect->gameObject()->SetActive(true);

    // The popups, each on a world-space canvas of its own.
    std::vector<InfoPopup*> popups;
    for (int i = 0; i < POPUPS; ++i) {
        // Created without a parent, so a popup does not belong to GameCanvas or its layout.
        auto* go = engine::GameObject::Create("Popup");
        go->SetActive(false);
        auto* world = go->AddComponent<engine::Canvas>();
        world->renderMode = engine::RenderMode::WorldSpace;
        auto* popup = go->AddComponent<InfoPopup>();
        popup->rect = world->rectTransform();
        popup->animator = go->AddComponent<engine::Animator>();
        go->AddComponent<engine::CanvasGroup>();
        popup->animator->SetRuntimeAnimatorController(popupController);
        popup->animatorEventHandler = go->AddComponent<AnimatorEventHandler>();
        engine::RectTransform* content = Element("Content", go->transform(), {0, 0});  // what the popup's clip moves
        popup->infoText = Label(content);
        go->SetActive(true);
        popups.push_back(popup);
    }

    // The finger goes down and one frame runs before timing starts, so the TouchMove events in the
    // loop continue a touch that is already under way.
    source.Push(engine::InputEvent::TouchDown(1, {540, 600}));
    engine::Application::RunHeadless(1, FRAME);
    stick->Activate({0.5f, 0.3f, 0});
    int frame = 0;
    int finished = 0;
    for (auto _ : state) {
        ++frame;
        // The modulo keeps types within 1 to 20. Frame 1 changes types 2 and 8; on every tenth
        // frame both calls land on the same type.
        Save::ItemData().AddResource(static_cast<ResourceType>(1 + frame % COUNTERS), 1, false);
        Save::ItemData().AddResource(static_cast<ResourceType>(1 + (frame * 7) % COUNTERS), 3, false);
        // Sweeps from 0.3 to 0.69 over 40 frames and then jumps back to 0.3.
        const float x = 0.5f + 0.2f * static_cast<float>((frame % 40) - 20) / 20.0f;
        // The touch event takes pixels and the joystick call below takes a fraction of the screen,
        // hence the factor 1080.
        source.Push(engine::InputEvent::TouchMove(1, {x * 1080, 600}));
        stick->UpdatePosition({x, 0.3f, 0});
        // Toggles the panel every 120 frames, which is two seconds of simulated time.
        if (frame % 120 == 0) tools->expanded ? tools->Collapse() : tools->Expand();
        // Takes the popups in turn, so the same one is shown again after 30 frames, or half a
        // simulated second.
        InfoPopup* popup = popups[static_cast<std::size_t>(frame % POPUPS)];
        popup->animatorEventHandler->ResetEvents();  // as a pool's owner does on reuse
        // The callback refers to the local finished, so the popups have to be gone before this
        // function returns; the Shutdown below comes first.
        popup->Show("+" + std::to_string(frame), [&finished] { ++finished; });
        engine::Application::RunHeadless(1, FRAME);
    }
    // Divided by the iteration count, this gives the average number of finish callbacks per frame.
    state.counters["popupsFinished"] = benchmark::Counter(finished, benchmark::Counter::kAvgIterations);
    // Clears the pointer to source before that local is destroyed.
    engine::Input::SetSource(nullptr);
    engine::EventSystem::Current().Reset();
    engine::Application::Shutdown();
    engine::AssetCatalogue::Shutdown();
    EventManager::Initialize();
    Save::SetItemData(Save::ItemSaveData());
    Save::SetGameData(Save::GameSaveData());
    // The folder goes last, after the engine has shut down and the save data has been replaced.
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
