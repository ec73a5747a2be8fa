#pragma once
// The level-complete screen: continue with the level-completed interstitial.

#include "presentation/ui/GameScreen.h"

class LevelCompleteScreen : public GameScreen {
public:
    engine::Ref<engine::Button> continueButton;

    void Initialize() override;
    void Open() override { GameScreen::Open(); }
    void ContinueButton();

    static constexpr auto Fields();  // listed in LevelCompleteScreen.cpp
    using FieldsInSource = void;
};
