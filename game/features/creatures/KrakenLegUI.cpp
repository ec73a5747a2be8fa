/*
 * Keeps its own shown health, separate from the leg's, and moves it toward the real value each
 * late update. Any difference between the two also brings the bar up.
 */
#include "features/creatures/KrakenLegUI.h"

#include "engine/math/Mathf.h"
#include "features/creatures/KrakenLeg.h"
#include "foundation/AnimHash.h"
#include "foundation/Curves.h"

void KrakenLegUI::Initialize(KrakenLeg* leg) { krakenLeg = leg; }

void KrakenLegUI::SetHealth(float amount) {
    const float full = krakenLeg ? krakenLeg->HealthFull() : 0;
    healthCurrent = engine::Mathf::Clamp(amount, 0.0f, full);
    // A full health of 0, or no leg, gives an empty bar instead of a division by zero.
    if (engine::Image* fill = healthBarFill.Get()) fill->SetFillAmount(full > 0 ? healthCurrent / full : 0);
}

void KrakenLegUI::ToggleHealthBar(bool enable, bool animate, bool force) {
    if (enable == healthBarEnabled && !force) return;
    healthBarEnabled = enable;
    if (!gameObject()->ActiveInHierarchy()) return;
    engine::Animator* a = animator.Get();
    if (!a) return;
    if (animate) a->SetTrigger(enable ? AnimHash::SHOW : AnimHash::HIDE);
    a->SetBool(AnimHash::VISIBLE, enable);
}

void KrakenLegUI::OnLateUpdate(float deltaTime) {
    const KrakenLeg* leg = krakenLeg.Get();
    if (!leg || healthCurrent == leg->HealthCurrent()) return;
    // Covers part of the remaining gap, so the bar moves fast at first and then slows; a frame of
    // 0.02 s reads the curve at 0.2.
    SetHealth(engine::Mathf::Lerp(healthCurrent, leg->HealthCurrent(), Curves::easeOut.Evaluate(deltaTime * 10)));
    ToggleHealthBar(true, true, false);
}

void KrakenLegUI::OnCut() {
    ToggleHealthBar(false, true, false);
    // Matches the leg's own zero, so OnLateUpdate finds no difference and doesn't show the bar
    // again.
    SetHealth(0);
}

#include "engine/assets/TypeRegistry.h"

constexpr auto KrakenLegUI::Fields() {
    using engine::Field;
    using U = KrakenLegUI;
    return engine::FieldList(Field("canvas", &U::canvas), Field("animator", &U::animator),
                             Field("animatorEventHandler", &U::animatorEventHandler),
                             Field("healthBarFill", &U::healthBarFill));
}
QV_TYPE_FIELDS(KrakenLegUI)
