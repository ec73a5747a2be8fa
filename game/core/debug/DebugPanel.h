#pragma once
// The debug panel on the game canvas: keyboard shortcuts and buttons to restart or switch levels,
// speed up time, finish constructions, upgrade tools and armor, switch god mode, edit the
// inventory and load the debug profile's ready-made saves, with a frame-rate counter and a play
// timer. Everything acts only in debug mode. While the panel is open the game's time stands still.
// The switches kept in statics survive scene reloads.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>
#include <vector>

class DebugPanel : public engine::Behaviour {
public:
    static inline bool isPanelOpened = false;
    static inline bool fpsEnabled = false;
    static inline bool timerEnabled = false;
    static inline bool infoEnabled = false;
    static inline bool bannerPreviewEnabled = false;
    static inline bool godModeEnabled = false;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> bannerPreview;
    engine::Ref<engine::Text> gameVersionText;
    engine::Ref<engine::Text> remoteVersionText;
    engine::Ref<engine::Text> fpsText;
    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::Text> infoText;
    engine::Ref<engine::Text> saveIndexLabel;
    engine::Ref<engine::Button> loadSaveButton;
    std::vector<engine::Ref<engine::Button>> switchSaveButtons;
    float fastForwardTimeScale = 3;

    bool PanelEnabled() const { return panelEnabled; }
    bool FastForwardEnabled() const { return fastForwardEnabled; }
    int SaveIndex() const { return saveIndex; }
    float TimerStartTime = 0;

    void OpenPanel() { SetPanelActive(true); }
    void ClosePanel() { SetPanelActive(false); }
    void SetPanelActive(bool active);
    void RestartLevel() { RestartLevel(nullptr); }
    void RestartLevel(std::function<void()> callback);
    void ResetAll();
    void PreviousLevel();
    void PreviousLevelByIndex();
    void NextLevelByIndex();
    void ToggleFastForward();
    void ToggleUI();
    void DisableUI();
    void ConstructAll();
    void ConstructNext();
    void UpgradeTools();
    void UpgradeArmors();
    void ToggleGodMode();
    void ToggleFPS();
    void ToggleTimer();
    void ToggleInfo();
    void ToggleBannerPreview();
    void AddResources();
    void ClearResources();
    void ClearTools();
    void ClearArmors();
    void SwitchSaveIndex(bool next);
    void LoadDebugSave();

    // "{0:0}.{1:000}": whole seconds and milliseconds.
    static std::string FormatTimer(float seconds);

    static constexpr auto Fields();  // listed in DebugPanel.cpp
    using FieldsInSource = void;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // The shortcut of this frame, if any; true when one acted.
    bool Shortcuts();
    void MoveWithArrows();
    void RefreshSaveButtons();
    int DebugSaveCount() const;

    bool panelEnabled = false;
    bool fastForwardEnabled = false;
    float fpsDeltaTime = 0;
    float prevTimeScale = 1;
    int saveIndex = 0;
};
