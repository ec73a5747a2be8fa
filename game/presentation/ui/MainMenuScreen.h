#pragma once
// The main menu: the planet label, the start button and the settings button.

#include "engine/ui/Text.h"
#include "presentation/ui/GameScreen.h"

class MainMenuScreen : public GameScreen {
public:
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Button> startButton;
    engine::Ref<engine::Button> settingsButton;

    void Initialize() override;
    void Open() override;

    void StartGameButton();
    void SettingsButton();

    static constexpr auto Fields();  // listed in MainMenuScreen.cpp
    using FieldsInSource = void;
};
