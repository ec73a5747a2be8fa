/*
 * Connects the screen's buttons once in Initialize and decides at each Open whether the consent
 * button is shown. Leaving the screen goes through GameUI, which plays the click feedback and then
 * opens the main menu. The audio, graphics and haptics controls are not handled here.
 */
#include "presentation/ui/SettingsScreen.h"

#include "engine/assets/TypeRegistry.h"

#include "core/debug/DebugPanel.h"
#include "core/remote/Remotes.h"
#include "presentation/ui/GameUI.h"

constexpr auto SettingsScreen::Fields() {
    using engine::Field;
    using S = SettingsScreen;
    return std::tuple_cat(GameScreen::Fields(),
                          engine::FieldList(Field("withdrawConsentButton", &S::withdrawConsentButton),
                                            Field("backButton", &S::backButton), Field("mainMenuButton", &S::mainMenuButton),
                                            Field("debugButton", &S::debugButton)));
}

void SettingsScreen::Initialize() {
    GameScreen::Initialize();
    Bind(backButton, [this] { BackButton(); });
    Bind(mainMenuButton, [this] { MainMenuButton(); });
    Bind(debugButton, [this] { OpenDebugPanel(); });
    // This button is held as a GameObject so that Open can hide it whole; its Button component is
    // looked up here for the click.
    if (engine::GameObject* consent = withdrawConsentButton.Get())
        if (auto* button = consent->GetComponent<engine::Button>()) Bind(engine::Ref<engine::Button>(button), [this] { WithdrawConsent(); });
}

void SettingsScreen::Open() {
    GameScreen::Open();
    // Asked again at each opening, so the button follows the current answer.
    if (engine::GameObject* consent = withdrawConsentButton.Get()) consent->SetActive(Remotes::RequireGDPR());
}

void SettingsScreen::BackButton() {
    GameUI::I()->ClickFeedback(SoundManager::ButtonType::Back, true);
    GameUI::I()->OpenScreen(GameScreenType::MainMenu);
}

// Same destination as BackButton; only the click type differs.
void SettingsScreen::MainMenuButton() {
    GameUI::I()->ClickFeedback(SoundManager::ButtonType::Default, true);
    GameUI::I()->OpenScreen(GameScreenType::MainMenu);
}

void SettingsScreen::OpenDebugPanel() {
    if (::DebugPanel* panel = GameUI::I()->DebugPanel()) panel->OpenPanel();
}

void SettingsScreen::WithdrawConsent() { Remotes::WithdrawConsent(); }

QV_TYPE_FIELDS(SettingsScreen)
