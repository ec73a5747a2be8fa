/*
 * Runs the ad overlay as a chain of delayed steps: Show freezes time and schedules
 * RunInterstitial, whose close callback calls Hide, which restores time and schedules the removal.
 * The delays run on GameUI, and each callback holds a reference it checks first, since the overlay
 * may be gone by then.
 */
#include "core/remote/AdBreak.h"

#include "engine/assets/TypeRegistry.h"

#include "core/remote/AdConfig.h"
#include "core/remote/Remotes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "foundation/AnimHash.h"
#include "foundation/CoroutineExt.h"
#include "presentation/ui/GameUI.h"
#include "presentation/ui/GameplayScreen.h"

void AdBreak::Awake() {
    if (engine::Button* button = closeButton.Get()) closeBinding = button->onClick.Subscribe([this] { FallbackCloseButton(); });
}

void AdBreak::Show(const std::string& interstitial) {
    // A Show during the hide animation is accepted: Hide has already restored the time scale, so a
    // running value is remembered.
    if (up && !isHiding) return;
    up = true;
    previousTimeScale = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0);
    const std::string placement = interstitial.empty() ? AdConfig::AD_INTERSTITIAL_NON_INTERACTION : interstitial;
    gameObject()->SetActive(true);
    engine::Ref<AdBreak> self(this);
    if (GameUI* ui = GameUI::I())
        CoroutineExt::StartDelayed(ui, [self, placement] {
            if (self) self->RunInterstitial(placement);
        }, 1.75f, true);
    timeOnOpen = engine::Time::UnscaledTime();
    isHiding = false;
}

void AdBreak::RunInterstitial(const std::string& interstitial) {
    engine::Ref<AdBreak> self(this);
    Remotes::ShowInterstitial(interstitial, [self] {
        if (self) self->Hide();
    });
}

void AdBreak::Hide() {
    if (isHiding) return;
    isHiding = true;
    if (engine::Animator* a = animator.Get()) a->SetTrigger(AnimHash::HIDE);
    engine::Time::SetTimeScale(previousTimeScale);
    engine::Ref<AdBreak> self(this);
    if (GameUI* ui = GameUI::I())
        CoroutineExt::StartDelayed(ui, [self] {
            // A Show in the meantime cleared isHiding, so this older removal must leave the
            // overlay up.
            if (!self || !self->isHiding) return;
            self->gameObject()->SetActive(false);
            self->up = false;
            if (GameUI* gameUI = GameUI::I())
                if (::GameplayScreen* screen = gameUI->GameplayScreen()) screen->AdBreakHidden();
        }, 1.0f, true);
}

void AdBreak::FallbackCloseButton() {
    // Uses unscaled time because the scaled clock is stopped; exactly 6 s is not yet enough.
    if (engine::Time::UnscaledTime() - timeOnOpen > fallBackCooldown && !isHiding) Hide();
}

QV_TYPE_FIELDS(AdBreak)
