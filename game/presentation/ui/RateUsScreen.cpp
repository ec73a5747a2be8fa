/*
 * Shows the rating request and records that it was shown. Open tracks it and saves the flag at
 * once; either button then starts one closing coroutine, guarded by the shared opened flag, and
 * GameUI's CloseRateUs ends it. The coroutines run on GameUI and hold the screen by reference, so
 * they reach that last call even if the screen is gone.
 */
#include "presentation/ui/RateUsScreen.h"

#include "engine/assets/TypeRegistry.h"

#include "core/remote/Remotes.h"
#include "core/save/Save.h"
#include "engine/platform/Platform.h"
#include "foundation/AnimHash.h"
#include "presentation/ui/GameUI.h"

constexpr auto RateUsScreen::Fields() {
    using engine::Field;
    using R = RateUsScreen;
    return std::tuple_cat(GameScreen::Fields(),
                          engine::FieldList(Field("animator", &R::animator), Field("rateButton", &R::rateButton),
                                            Field("closeButton", &R::closeButton), Field("storeAddress", &R::storeAddress)));
}

void RateUsScreen::Initialize() {
    GameScreen::Initialize();
    Bind(rateButton, [this] { RateButton(); });
    Bind(closeButton, [this] { Close(); });
}

void RateUsScreen::Open() {
    GameScreen::Open();
    Remotes::TrackRateUs();
    // Saved on opening, so leaving without rating counts as shown too.
    Save::GameData().showedRateUs = true;
    Save::GameData().Save();
}

std::string RateUsScreen::StorePageAddress() const {
    engine::Platform* platform = engine::Platform::I();
    const std::string identifier = platform ? platform->App().Identifier() : std::string();
    return storeAddress + "/store/apps/details?id=" + identifier;
}

void RateUsScreen::RateButton() {
    GameUI::I()->ClickFeedback(SoundManager::ButtonType::Default, true);
    if (engine::Platform* platform = engine::Platform::I()) platform->Web().Open(StorePageAddress());
    // Later presses still open the store page, but the flag lets only the first one start the
    // thank-you; it also makes Close do nothing from then on.
    if (opened) {
        opened = false;
        GameUI::I()->StartCoroutine(ThankYouSequence(engine::Ref<RateUsScreen>(this)));
    }
}

void RateUsScreen::Close() {
    if (!opened) return;
    opened = false;
    GameUI::I()->StartCoroutine(Sequence(engine::Ref<RateUsScreen>(this)));
}

engine::Routine RateUsScreen::ThankYouSequence(engine::Ref<RateUsScreen> screen) {
    co_await engine::WaitForSeconds{0.25f};
    if (screen && screen->animator) screen->animator->SetTrigger(AnimHash::CLOSE_THANK_YOU);
    // The screen is removed 1.95 seconds after the press (0.25 + 1.7), against 0.15 for a plain
    // close.
    co_await engine::WaitForSeconds{1.7f};
    if (GameUI* ui = GameUI::I()) ui->CloseRateUs();
}

engine::Routine RateUsScreen::Sequence(engine::Ref<RateUsScreen> screen) {
    if (screen && screen->animator) screen->animator->SetTrigger(AnimHash::CLOSE);
    co_await engine::WaitForSeconds{0.15f};
    if (GameUI* ui = GameUI::I()) ui->CloseRateUs();
}

QV_TYPE_FIELDS(RateUsScreen)
