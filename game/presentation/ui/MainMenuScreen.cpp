/*
 * Runs the main menu's label and two buttons. Initialize binds the buttons after the base set-up;
 * Open writes the planet label. The start button hands over to GameManager, the settings button to
 * GameUI, each after click feedback.
 */
#include "presentation/ui/MainMenuScreen.h"

#include "engine/assets/TypeRegistry.h"

#include "core/GameManager.h"
#include "core/save/Save.h"
#include "engine/core/Debug.h"
#include "presentation/ui/GameUI.h"

constexpr auto MainMenuScreen::Fields() {
    using engine::Field;
    // The base screen's fields are joined in, so they are listed with the three added here.
    return std::tuple_cat(GameScreen::Fields(),
                          engine::FieldList(Field("levelText", &MainMenuScreen::levelText),
                                            Field("startButton", &MainMenuScreen::startButton),
                                            Field("settingsButton", &MainMenuScreen::settingsButton)));
}

void MainMenuScreen::Initialize() {
    GameScreen::Initialize();
    Bind(startButton, [this] { StartGameButton(); });
    Bind(settingsButton, [this] { SettingsButton(); });
}

void MainMenuScreen::Open() {
    GameScreen::Open();
    // Written at each opening, so the label follows the save. Planets count from 0 there: 0 is
    // shown as "行星 1".
    if (engine::Text* text = levelText.Get())
        text->SetText(engine::Debug::Format("行星 {0}", Save::GameData().currentPlanet + 1));
}

void MainMenuScreen::StartGameButton() {
    GameUI::I()->ClickFeedback(SoundManager::ButtonType::TapToStart, true);
    if (GameManager* manager = GameManager::I()) manager->StartGame(0);
}

void MainMenuScreen::SettingsButton() {
    GameUI::I()->ClickFeedback(SoundManager::ButtonType::Settings, true);
    GameUI::I()->OpenScreen(GameScreenType::Settings);
}

QV_TYPE_FIELDS(MainMenuScreen)
