/*
 * Keeps a displayed health apart from the pawn's actual health and moves it closer on every late
 * update, which also decides whether the bar shows. SetHealth turns the displayed value into the
 * fill, and ToggleHealthBar passes visibility to the animator or, without one, to the canvas.
 */
#include "world/pawns/PawnUI.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "foundation/AnimHash.h"
#include "foundation/Curves.h"
#include "world/pawns/Pawn.h"
#include "world/pawns/PawnCombat.h"
#include "world/pawns/PawnHealth.h"

#include <algorithm>

constexpr auto PawnUI::Fields() {
    using engine::Field;
    return engine::FieldList(Field("canvas", &PawnUI::canvas), Field("animator", &PawnUI::animator),
                             Field("animatorEventHandler", &PawnUI::animatorEventHandler),
                             Field("healthBarFill", &PawnUI::healthBarFill));
}

namespace {

// The pawn's own health data goes before the fallback; without pawn data the default values apply.
PawnHealthData HealthDataOf(const Pawn& pawn) {
    const PawnData* data = pawn.GetPawnData();
    if (!data) return {};
    if (const PawnHealthData* health = data->HealthData()) return *health;
    return data->GetFallbackHealthData();
}

}  // namespace

void PawnUI::Initialize(Pawn* owner) {
    PawnComponent::Initialize(owner);
    // Forced, because the flag already starts as false and an unforced call would return before
    // hiding anything.
    ToggleHealthBar(false, false, true);
}

void PawnUI::SetHealth(float amount) {
    const float full = pawn && pawn->Health() ? pawn->Health()->HealthFull() : 0;
    // The upper bound is kept at 0 or more, as std::clamp needs ordered bounds. With full health
    // 80, an amount of 20 fills 0.25 and 120 is cut to 80.
    healthCurrent = std::clamp(amount, 0.0f, std::max(full, 0.0f));
    if (healthBarFill) healthBarFill->SetFillAmount(full > 0 ? healthCurrent / full : 0);
}

void PawnUI::ToggleHealthBar(bool enable, bool animate, bool force) {
    if (healthBarEnabled == enable && !force) return;
    healthBarEnabled = enable;
    // A bar without a show/hide animation shows and hides with its canvas.
    if (!animator) {
        if (engine::Canvas* board = canvas.Get()) board->SetEnabled(enable);
        return;
    }
    if (!gameObject()->ActiveInHierarchy()) return;
    if (animate) animator->SetTrigger(enable ? AnimHash::SHOW : AnimHash::HIDE);
    animator->SetBool(AnimHash::VISIBLE, enable);
}

void PawnUI::OnLateUpdate(float deltaTime) {
    if (!pawn || !pawn->Health() || !pawn->Combat()) return;
    const float actual = pawn->Health()->HealthCurrent();
    const PawnHealthData health = HealthDataOf(*pawn);
    const float now = engine::Time::Time();
    const bool regenerates = health.hrr > 0;
    // With a combat start of 10 and hbd of 3, a pawn without regeneration has its bar hidden from
    // 13 on, even while the value still moves.
    const float hideTime = pawn->Combat()->CombatStartTime() + health.hbd;
    if (healthCurrent != actual) {
        SetHealth(engine::Mathf::Lerp(healthCurrent, actual, Curves::easeOut.Evaluate(deltaTime * 10)));
        const bool show = regenerates || now < hideTime;
        ToggleHealthBar(show, true, false);
    } else if (!regenerates && now >= hideTime) {
        ToggleHealthBar(false, true, false);
    }
}

void PawnUI::OnDeath(AttackType attackType, Pawn* killer) {
    (void)attackType;
    (void)killer;
    ToggleHealthBar(false, true, false);
    // Empties the bar at once instead of easing it down.
    SetHealth(0);
}

QV_TYPE_FIELDS(PawnUI)
