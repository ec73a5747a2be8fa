#pragma once
// The gameplay screen as far as start-up, the controls and the ad break need it: its joystick,
// its pause button and the ad-break overlay. The HUD's counters, popups and the periodic ad come
// with the gameplay HUD.

#include "core/remote/AdBreak.h"
#include "presentation/ui/GameScreen.h"
#include "presentation/ui/Joystick.h"

class GameplayScreen : public GameScreen {
public:
    engine::Ref<::Joystick> joystick;
    engine::Ref<::AdBreak> adBreak;
    engine::Ref<engine::Button> pauseButton;

    ::Joystick* Joystick() const { return joystick.Get(); }
    ::AdBreak* AdBreak() const { return adBreak.Get(); }

    void Initialize() override;
    // Called when the ad-break overlay is gone: the periodic ad's wait starts again.
    void AdBreakHidden();
    int AdBreaksHidden() const { return adBreaksHidden; }

    static constexpr auto Fields() {
        using engine::Field;
        return std::tuple_cat(GameScreen::Fields(),
                              engine::FieldList(Field("joystick", &GameplayScreen::joystick),
                                                Field("adBreak", &GameplayScreen::adBreak),
                                                Field("pauseButton", &GameplayScreen::pauseButton)));
    }

private:
    int adBreaksHidden = 0;
};
