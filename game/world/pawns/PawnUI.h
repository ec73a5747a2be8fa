#pragma once
// The pawn's health bar on its billboard canvas: eases toward the actual health and shows while it
// moves; regenerating pawns hide it once full, the others a while after the last hit.

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "foundation/AnimatorEventHandler.h"
#include "world/pawns/PawnComponent.h"

class PawnUI : public PawnComponent {
public:
    // Authored.
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Animator> animator;
    engine::Ref<AnimatorEventHandler> animatorEventHandler;
    engine::Ref<engine::Image> healthBarFill;

    void Initialize(Pawn* owner) override;
    void OnLateUpdate(float deltaTime) override;
    void OnDeath(AttackType attackType, Pawn* killer) override;

    // The displayed health, clamped to 0..full health, and the bar's fill.
    void SetHealth(float amount);
    void ToggleHealthBar(bool enable, bool animate, bool force);

    bool HealthBarEnabled() const { return healthBarEnabled; }
    float DisplayedHealth() const { return healthCurrent; }

    static constexpr auto Fields();  // listed in PawnUI.cpp
    using FieldsInSource = void;

private:
    float healthCurrent = 0;
    bool healthBarEnabled = false;
};
