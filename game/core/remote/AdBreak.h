#pragma once
// The overlay that freezes the game for a moment before an interstitial and thaws it after: Show
// stops time, and 1.75 s of real time later asks for the ad; its close (or, after 6 s, the
// overlay's own close button) restores the time scale, and 1 s later the overlay is gone.
// A Show while the overlay is up is ignored, so the remembered time scale is never the frozen 0.

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/ui/Button.h"

#include <string>

class AdBreak : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Button> closeButton;
    float fallBackCooldown = 6;

    void Show(const std::string& interstitial);
    void RunInterstitial(const std::string& interstitial);
    void Hide();
    void FallbackCloseButton();

    bool IsHiding() const { return isHiding; }
    bool IsUp() const { return up; }

    static constexpr auto Fields() {
        using engine::Field;
        return engine::FieldList(Field("animator", &AdBreak::animator), Field("closeButton", &AdBreak::closeButton),
                                 Field("fallBackCooldown", &AdBreak::fallBackCooldown));
    }

protected:
    void Awake() override;

private:
    bool isHiding = false;
    bool up = false;
    float timeOnOpen = 0;
    float previousTimeScale = 1;
    engine::Subscription closeBinding;
};
