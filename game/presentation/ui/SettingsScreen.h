#pragma once
// The settings screen: its settings panel (SettingsContent), back and main-menu buttons, the
// debug panel's button and, where GDPR applies, the consent withdrawal button.

#include "engine/core/GameObject.h"
#include "presentation/ui/GameScreen.h"

class SettingsScreen : public GameScreen {
public:
    engine::Ref<engine::GameObject> withdrawConsentButton;  // optional
    engine::Ref<engine::Button> backButton;
    engine::Ref<engine::Button> mainMenuButton;
    engine::Ref<engine::Button> debugButton;

    void Initialize() override;
    void Open() override;

    void BackButton();
    void MainMenuButton();
    void OpenDebugPanel();
    void WithdrawConsent();

    static constexpr auto Fields();  // listed in SettingsScreen.cpp
    using FieldsInSource = void;
};
