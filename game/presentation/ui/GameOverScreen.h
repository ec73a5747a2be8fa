#pragma once
// The game-over screen: restart with the level-failed interstitial.

#include "presentation/ui/GameScreen.h"

class GameOverScreen : public GameScreen {
public:
    engine::Ref<engine::Button> restartButton;

    void Initialize() override;
    void Open() override { GameScreen::Open(); }
    void RestartButton();

    static constexpr auto Fields();  // listed in GameOverScreen.cpp
    using FieldsInSource = void;
};
