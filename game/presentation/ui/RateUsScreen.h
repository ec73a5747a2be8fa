#pragma once
// The rate-us screen, shown once on top of the current screen: it asks the publisher SDK for its
// own popup, and its rate button opens the store's page of the game and thanks the player. It has
// no fade-out: its close animation and GameUI.CloseRateUs end it.

#include "engine/animation/Animator.h"
#include "presentation/ui/GameScreen.h"

#include <string>

class RateUsScreen : public GameScreen {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Button> rateButton;
    engine::Ref<engine::Button> closeButton;
    // The store's web address; the page is "<storeAddress>/store/apps/details?id=<app identifier>".
    std::string storeAddress = "https://play.google.com";

    void Initialize() override;
    void Open() override;
    void Close() override;
    void RateButton();

    // The address of the game's store page.
    std::string StorePageAddress() const;

    static constexpr auto Fields();  // listed in RateUsScreen.cpp
    using FieldsInSource = void;

private:
    static engine::Routine ThankYouSequence(engine::Ref<RateUsScreen> screen);
    static engine::Routine Sequence(engine::Ref<RateUsScreen> screen);
};
