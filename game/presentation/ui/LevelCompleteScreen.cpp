/*
 * Ties the continue button to a scene restart. A press gives click feedback, then asks GameManager
 * to restart with the level-completed interstitial; without a manager only the feedback happens.
 */
#include "presentation/ui/LevelCompleteScreen.h"

#include "engine/assets/TypeRegistry.h"

#include "core/GameManager.h"
#include "core/remote/AdConfig.h"
#include "presentation/ui/GameUI.h"

constexpr auto LevelCompleteScreen::Fields() {
    // Joins the base screen's fields to this class's own, so both are listed.
    return std::tuple_cat(GameScreen::Fields(),
                          engine::FieldList(engine::Field("continueButton", &LevelCompleteScreen::continueButton)));
}

void LevelCompleteScreen::Initialize() {
    GameScreen::Initialize();
    Bind(continueButton, [this] { ContinueButton(); });
}

void LevelCompleteScreen::ContinueButton() {
    GameUI::I()->ClickFeedback(SoundManager::ButtonType::Default, true);
    if (GameManager* manager = GameManager::I())
        manager->RestartScene(AdConfig::AD_INTERSTITIAL_LEVEL_COMPLETED, nullptr);
}

QV_TYPE_FIELDS(LevelCompleteScreen)
