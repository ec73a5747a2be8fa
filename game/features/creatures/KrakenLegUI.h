#pragma once
// The world-space health bar of one kraken leg: it shows at the first hit, slides toward the
// leg's health and hides when the leg is cut.

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "foundation/AnimatorEventHandler.h"

class KrakenLeg;

class KrakenLegUI : public engine::Behaviour {
public:
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Animator> animator;
    engine::Ref<AnimatorEventHandler> animatorEventHandler;
    engine::Ref<engine::Image> healthBarFill;

    void Initialize(KrakenLeg* leg);
    // Clamped to 0..the leg's full health; the fill shows the fraction.
    void SetHealth(float amount);
    void ToggleHealthBar(bool enable, bool animate, bool force);
    void OnLateUpdate(float deltaTime);
    void OnCut();

    bool HealthBarEnabled() const { return healthBarEnabled; }
    float ShownHealth() const { return healthCurrent; }

    static constexpr auto Fields();  // listed in KrakenLegUI.cpp
    using FieldsInSource = void;

private:
    engine::Ref<KrakenLeg> krakenLeg;
    float healthCurrent = 0;
    bool healthBarEnabled = false;
};
