/*
 * Turns key presses and panel buttons into debug operations on the save, the level, the time scale
 * and the UI. Update is the per-frame entry: it stops at once outside debug mode, then tries one
 * shortcut, then arrow movement, then refreshes the counters. Level operations write the save
 * first and then go through RestartLevel, which closes the panel before it restarts the scene.
 * SetPanelActive is the one place that opens or closes the panel, so it keeps the instance flag,
 * the static flag, the time scale and the save buttons in step.
 */
#include "core/debug/DebugPanel.h"

#include "engine/assets/TypeRegistry.h"

#include "core/GameManager.h"
#include "core/LevelLink.h"
#include "core/LevelManager.h"
#include "core/assets/AssetManager.h"
#include "core/ControlsManager.h"
#include "core/debug/DebugManager.h"
#include "core/save/Save.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/io/Preferences.h"
#include "engine/platform/Platform.h"
#include "features/economy/ArmorData.h"
#include "features/economy/ToolData.h"
#include "presentation/camera/CameraManager.h"
#include "presentation/ui/GameUI.h"

#include <cmath>

constexpr auto DebugPanel::Fields() {
    using engine::Field;
    using D = DebugPanel;
    return engine::FieldList(
        Field("panel", &D::panel), Field("bannerPreview", &D::bannerPreview), Field("gameVersionText", &D::gameVersionText),
        Field("remoteVersionText", &D::remoteVersionText), Field("fpsText", &D::fpsText), Field("timerText", &D::timerText),
        Field("infoText", &D::infoText), Field("saveIndexLabel", &D::saveIndexLabel),
        Field("loadSaveButton", &D::loadSaveButton), Field("switchSaveButtons", &D::switchSaveButtons),
        Field("fastForwardTimeScale", &D::fastForwardTimeScale));
}

namespace {

void ShowLabel(const engine::Ref<engine::Text>& label, bool visible) {
    if (engine::Text* text = label.Get()) text->SetEnabled(visible);
}

// Cuts spaces, tabs and line ends from both ends; a text made only of those gives an empty string.
// For " 1.2\n" first is 1 and last is 3, so three characters remain: "1.2".
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Falls back to the origin when there is no camera manager or no world camera.
engine::Vector3 WorldCameraPosition() {
    if (CameraManager* rig = CameraManager::I())
        if (engine::Camera* camera = rig->WorldEngineCamera()) return camera->transform()->Position();
    return engine::Vector3::Zero();
}

}  // namespace

// The panel starts closed, so the static open flag must be cleared: it outlives a scene reload,
// and DebugPanelWindow would otherwise keep drawing. The other statics are applied to the new
// labels instead, which carries the tester's choices across the reload.
void DebugPanel::Awake() {
    isPanelOpened = false;
    if (engine::GameObject* p = panel.Get()) p->SetActive(false);
    ShowLabel(fpsText, fpsEnabled);
    ShowLabel(timerText, timerEnabled);
    ShowLabel(infoText, infoEnabled);
    if (engine::GameObject* preview = bannerPreview.Get()) preview->SetActive(bannerPreviewEnabled);
}

void DebugPanel::Start() {
    if (!DebugManager::DebugMode()) return;
    engine::Platform* platform = engine::Platform::I();
    if (engine::Text* text = gameVersionText.Get())
        text->SetText("Game Version - " + Trim(platform ? platform->App().Version() : std::string()));
}

// Arrow movement is tried only in a frame where no shortcut acted.
void DebugPanel::Update() {
    if (!DebugManager::DebugMode()) return;
    if (!Shortcuts()) MoveWithArrows();
    if (fpsEnabled) {
        // Moves a tenth of the way towards the latest frame time, on the unscaled clock so that
        // pausing or fast forward does not distort it. Starting from 0 the value needs some frames
        // to settle: at a steady 0.02 s the first frames give 0.002 and 0.0038, shown as 500 and
        // 263, before it nears 50.
        fpsDeltaTime += (engine::Time::UnscaledDeltaTime() - fpsDeltaTime) * 0.1f;
        if (engine::Text* text = fpsText.Get(); text && fpsDeltaTime > 0)
            text->SetText(engine::Debug::Format("{0}", static_cast<long long>(std::lround(1.0f / fpsDeltaTime))));
    }
    // A start time of 0 means no timer has been started, and the label keeps its text.
    if (timerEnabled && TimerStartTime > 0)
        if (engine::Text* text = timerText.Get()) text->SetText(FormatTimer(engine::Time::Time() - TimerStartTime));
}

bool DebugPanel::Shortcuts() {
    using engine::Input;
    using engine::KeyCode;
    // With left Shift held only R counts, as the full reset; returning here keeps Shift+R from
    // also matching the plain restart row below. The false result still lets the arrows move the
    // player.
    if (Input::GetKey(KeyCode::LeftShift)) {
        if (!Input::GetKeyDown(KeyCode::R)) return false;
        ResetAll();
        return true;
    }
    // While the keys steer the player, the letters that steer (A, S, D) are the controls' and no
    // shortcut; with the panel open (the game stands still) they are shortcuts again.
    const ControlsManager* controls = ControlsManager::I();
    const bool keysSteer = !panelEnabled && controls && controls->KeysSteerThePlayer();
    // The pointer type picks the RestartLevel overload without arguments. T has a null entry
    // because SetPanelActive takes an argument and does not fit the type; the loop treats null as
    // the panel switch.
    const std::pair<KeyCode, void (DebugPanel::*)()> rows[] = {
        {KeyCode::R, &DebugPanel::RestartLevel},        {KeyCode::Q, &DebugPanel::PreviousLevel},
        {KeyCode::A, &DebugPanel::PreviousLevelByIndex}, {KeyCode::S, &DebugPanel::NextLevelByIndex},
        {KeyCode::F, &DebugPanel::ToggleFastForward},   {KeyCode::T, nullptr},
        {KeyCode::U, &DebugPanel::ToggleUI},            {KeyCode::O, &DebugPanel::ConstructAll},
        {KeyCode::P, &DebugPanel::ConstructNext},       {KeyCode::D, &DebugPanel::UpgradeTools},
        {KeyCode::G, &DebugPanel::UpgradeArmors},       {KeyCode::Z, &DebugPanel::ToggleGodMode},
    };
    // The first row whose key went down wins and ends the search, so one frame runs at most one
    // operation even when several keys are pressed together.
    for (const auto& [key, operation] : rows) {
        if (!Input::GetKeyDown(key) || (keysSteer && ControlsManager::IsSteeringKey(key))) continue;
        if (operation)
            (this->*operation)();
        else
            SetPanelActive(!panelEnabled);
        return true;
    }
    return false;
}

void DebugPanel::MoveWithArrows() {
    using engine::Input;
    using engine::KeyCode;
    const LevelLink& link = LevelLink::Current();
    ControlsManager* controls = ControlsManager::I();
    // The controls steer by the same keys in every build: moving the player a second time here
    // would make a debug build play differently from a release one.
    if (!link.HasPlayer() || !controls || !controls->Enabled() || controls->KeysSteerThePlayer()) return;
    // Opposite keys cancel out: right and left together give 1 - 1 = 0. Up and right give (1, 0,
    // 1), which is passed on without being normalised.
    const float x = (Input::GetKey(KeyCode::RightArrow) ? 1.0f : 0.0f) - (Input::GetKey(KeyCode::LeftArrow) ? 1.0f : 0.0f);
    const float z = (Input::GetKey(KeyCode::UpArrow) ? 1.0f : 0.0f) - (Input::GetKey(KeyCode::DownArrow) ? 1.0f : 0.0f);
    if (x != 0 || z != 0) link.movePlayer(engine::Vector3{x, 0, z}, WorldCameraPosition(), 1);
}

// Rounds to whole milliseconds before splitting, so the fraction cannot reach 1000: 1.9996 s
// becomes 2000 ms and reads "2.000", and 12.3456 s reads "12.346". Negative times read "0.000".
std::string DebugPanel::FormatTimer(float seconds) {
    const long long totalMs = std::llround(static_cast<double>(seconds) * 1000.0);
    const long long ms = totalMs < 0 ? 0 : totalMs;
    return engine::Debug::Format("{0}.{1:03}", ms / 1000, ms % 1000);
}

int DebugPanel::DebugSaveCount() const {
    DebugData* profile = DebugManager::Profile();
    return profile ? static_cast<int>(profile->DebugSaves().size()) : 0;
}

// Switching needs at least two saves and loading at least one. The selection returns to the first
// save, or to -1 when there is none, so it is reset whenever SetPanelActive gets this far.
void DebugPanel::RefreshSaveButtons() {
    const int count = DebugSaveCount();
    for (const auto& button : switchSaveButtons)
        if (engine::Button* b = button.Get()) {
            b->SetEnabled(count > 1);
            b->interactable = count > 1;
        }
    if (engine::Button* b = loadSaveButton.Get()) {
        b->SetEnabled(count >= 1);
        b->interactable = count >= 1;
    }
    saveIndex = count == 0 ? -1 : 0;
    if (engine::Text* label = saveIndexLabel.Get()) label->SetText(engine::Debug::Format("Load Save: {0}", saveIndex));
}

void DebugPanel::SetPanelActive(bool active) {
    // Outside debug mode a request to open is refused and the time scale is left untouched.
    if (!DebugManager::DebugMode()) {
        if (gameObject()->ActiveSelf()) {
            panelEnabled = false;
            if (engine::GameObject* p = panel.Get()) p->SetActive(false);
        }
        return;
    }
    panelEnabled = active;
    if (engine::GameObject* p = panel.Get()) p->SetActive(active);
    // Opening remembers the running time scale before freezing it. Closing restores it only when
    // it was above 0: if the game already stood still when the panel opened, it is left as it is.
    if (active) {
        prevTimeScale = engine::Time::TimeScale();
        engine::Time::SetTimeScale(0);
    } else if (prevTimeScale > 0) {
        engine::Time::SetTimeScale(prevTimeScale);
    }
    isPanelOpened = active;
    RefreshSaveButtons();
}

// Closing the panel first gives the time scale back before the scene restarts. The callback is
// handed to RestartScene, so without a game manager it never runs.
void DebugPanel::RestartLevel(std::function<void()> callback) {
    SetPanelActive(false);
    if (GameManager* manager = GameManager::I()) manager->RestartScene("", std::move(callback));
}

// The wiping is passed along as the restart's callback instead of being done here. It covers both
// save records and the preferences, and the last call writes the emptied preferences out.
void DebugPanel::ResetAll() {
    RestartLevel([] {
        Save::GameData().Reset();
        Save::ItemData().Reset();
        engine::Preferences::DeleteAll();
        engine::Preferences::Save();
    });
}

// Goes to the level remembered in the save, which need not be the current number minus one;
// PreviousLevelByIndex does that.
void DebugPanel::PreviousLevel() {
    Save::GameData().SetLevel(Save::GameData().previousLevel);
    RestartLevel();
}

void DebugPanel::PreviousLevelByIndex() {
    // Level 0 stays 0, since max(0, -1) is 0.
    Save::GameData().SetLevel(std::max(0, Save::GameData().currentLevel - 1));
    RestartLevel();
}

void DebugPanel::NextLevelByIndex() {
    Save::GameData().SetLevel(Save::GameData().currentLevel + 1);
    RestartLevel();
}

// Sets the scale outright instead of multiplying it: with the default field it switches between 3
// and 1.
void DebugPanel::ToggleFastForward() {
    fastForwardEnabled = !fastForwardEnabled;
    engine::Time::SetTimeScale(fastForwardEnabled ? fastForwardTimeScale : 1.0f);
}

void DebugPanel::ToggleUI() {
    if (GameUI* ui = GameUI::I())
        if (engine::Canvas* canvas = ui->Canvas()) canvas->SetEnabled(!canvas->Enabled());
}

// Unlike ToggleUI this only hides. The open screen is closed before the canvas goes dark, and the
// game is unpaused at the end so that play goes on without any UI.
void DebugPanel::DisableUI() {
    SetPanelActive(false);
    if (GameUI* ui = GameUI::I()) {
        ui->CloseCurrentScreen();
        if (engine::Canvas* canvas = ui->Canvas()) canvas->SetEnabled(false);
    }
    if (GameManager* manager = GameManager::I()) manager->Unpause();
}

void DebugPanel::ConstructAll() {
    if (LevelManager* levels = LevelManager::I())
        if (Level* level = levels->CurrentLevel()) level->CompleteAllConstructions();
}

void DebugPanel::ConstructNext() {
    if (LevelManager* levels = LevelManager::I())
        if (Level* level = levels->CurrentLevel()) level->CompleteNextConstructions();
}

// Raises every tool type by one level. With nothing owned, or an owned key the assets do not know,
// it counts from level 0 and so grants level 1; from level 2 it grants level 3. A type with no
// next level is skipped. The setTool hook is called only if one is set, to pass the new tool to
// the running level.
void DebugPanel::UpgradeTools() {
    AssetManager* manager = AssetManager::I();
    AssetData* assets = manager ? manager->Assets() : nullptr;
    if (assets) {
        for (int value = TOOL_TYPE_COUNT - 1; value >= 0; --value) {
            const auto type = static_cast<ToolType>(value);
            ToolData* current = nullptr;
            if (const auto owned = Save::ItemData().GetToolHighestLevel(type)) current = assets->GetToolData(owned->key);
            if (!current) current = assets->GetToolData(type, 0);
            if (!current) continue;
            ToolData* next = assets->GetToolData(type, current->Level() + 1);
            if (!next) continue;
            Save::ItemData().UnlockTool(next->Key(), type, true, false);
            if (const auto& setTool = LevelLink::Current().setTool) setTool(*next);
        }
    }
    Save::GameData().Save();
    Save::ItemData().Save();
}

// Differs from the tools at the start: with no armor of a type owned, level 0 itself is granted.
// An owned key the assets do not know leaves the target null, and the type is skipped.
void DebugPanel::UpgradeArmors() {
    AssetManager* manager = AssetManager::I();
    AssetData* assets = manager ? manager->Assets() : nullptr;
    if (assets) {
        for (int value = ARMOR_TYPE_COUNT - 1; value >= 0; --value) {
            const auto type = static_cast<ArmorType>(value);
            ArmorData* target = nullptr;
            if (const auto owned = Save::ItemData().GetArmorHighestLevel(type)) {
                if (ArmorData* current = assets->GetArmorData(owned->key))
                    target = assets->GetArmorData(type, current->Level() + 1);
            } else {
                target = assets->GetArmorData(type, 0);
            }
            if (!target) continue;
            Save::ItemData().UnlockArmor(target->Key(), type, true, false);
            if (const auto& setArmor = LevelLink::Current().setArmor) setArmor(*target);
        }
    }
    Save::GameData().Save();
    Save::ItemData().Save();
}

// The flag is static and flips even when no hook is set.
void DebugPanel::ToggleGodMode() {
    godModeEnabled = !godModeEnabled;
    if (const auto& changed = LevelLink::Current().godModeChanged) changed(godModeEnabled);
}

void DebugPanel::ToggleFPS() {
    fpsEnabled = !fpsEnabled;
    ShowLabel(fpsText, fpsEnabled);
}

void DebugPanel::ToggleTimer() {
    timerEnabled = !timerEnabled;
    ShowLabel(timerText, timerEnabled);
}

void DebugPanel::ToggleInfo() {
    infoEnabled = !infoEnabled;
    ShowLabel(infoText, infoEnabled);
}

void DebugPanel::ToggleBannerPreview() {
    bannerPreviewEnabled = !bannerPreviewEnabled;
    if (engine::GameObject* preview = bannerPreview.Get()) preview->SetActive(bannerPreviewEnabled);
}

void DebugPanel::AddResources() {
    // Walks the enum by number, so it reaches every type only while the values run from 0 without
    // gaps.
    for (int type = RESOURCE_TYPE_COUNT - 1; type >= 0; --type)
        Save::ItemData().AddResource(static_cast<ResourceType>(type), 1000, true);
}

void DebugPanel::ClearResources() {
    Save::ItemData().ClearResources();
    Save::ItemData().Save();
}

// Refinery tiers are kept in the game record and the tools in the item record, so both are saved.
// ClearArmors resets the same tiers.
void DebugPanel::ClearTools() {
    Save::GameData().ClearRefineryTiers();
    Save::GameData().Save();
    Save::ItemData().ClearTools();
    Save::ItemData().Save();
}

void DebugPanel::ClearArmors() {
    Save::GameData().ClearRefineryTiers();
    Save::GameData().Save();
    Save::ItemData().ClearArmors();
    Save::ItemData().Save();
}

// Wraps at both ends: with three saves, next from 2 gives 0 and previous from 0 gives 2.
void DebugPanel::SwitchSaveIndex(bool next) {
    const int count = DebugSaveCount();
    if (next) {
        saveIndex = saveIndex + 1 >= count ? 0 : saveIndex + 1;
    } else {
        saveIndex = saveIndex - 1 < 0 ? count - 1 : saveIndex - 1;
    }
    if (engine::Text* label = saveIndexLabel.Get()) label->SetText(engine::Debug::Format("Load Save: {0}", saveIndex));
}

void DebugPanel::LoadDebugSave() {
    DebugData* profile = DebugManager::Profile();
    const int count = DebugSaveCount();
    // This check also covers a missing profile: the count is then 0, no index passes, and the
    // profile is not dereferenced below.
    if (saveIndex < 0 || saveIndex >= count) {
        engine::Debug::LogErrorFormat("Index {0} out of range! Aborted!", saveIndex);
        return;
    }
    DebugSave* save = profile->DebugSaves()[static_cast<std::size_t>(saveIndex)].Get();
    if (!save) {
        engine::Debug::LogErrorFormat("Debug Save {0} Load aborted, no save data found", saveIndex);
        return;
    }
    // Both records are replaced before the restart, so that the reloaded scene starts from them.
    Save::GameData().OverrideSave(save->GameDataString());
    Save::ItemData().OverrideSave(save->ItemDataString());
    RestartLevel();
}

QV_TYPE_FIELDS(DebugPanel)
