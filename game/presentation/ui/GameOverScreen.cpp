/*
 * Reacts to a click on the restart button with sound and haptics, then restarts the scene with the
 * level-failed interstitial placement.
 */
#include "presentation/ui/GameOverScreen.h"

#include "engine/assets/TypeRegistry.h"

#include "core/GameManager.h"
#include "core/remote/AdConfig.h"
#include "presentation/ui/GameUI.h"

constexpr auto GameOverScreen::Fields() {
    return std::tuple_cat(GameScreen::Fields(),
                          engine::FieldList(engine::Field("restartButton", &GameOverScreen::restartButton)));
}

void GameOverScreen::Initialize() {
    // The base call looks up the canvas group that the fade writes to.
    GameScreen::Initialize();
    Bind(restartButton, [this] { RestartButton(); });
}

void GameOverScreen::RestartButton() {
    GameUI::I()->ClickFeedback(SoundManager::ButtonType::Default, true);
    if (GameManager* manager = GameManager::I()) manager->RestartScene(AdConfig::AD_INTERSTITIAL_LEVEL_FAILED, nullptr);
}

QV_TYPE_FIELDS(GameOverScreen)
