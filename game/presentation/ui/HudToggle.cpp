/*
 * Keeps an item's visible flag and its animator in step. A show takes two calls: the caller stops
 * when BeginShow returns false and otherwise finishes with EndShow, while Hide does everything in
 * one.
 */
#include "presentation/ui/HudToggle.h"

#include "foundation/AnimHash.h"

namespace HudToggle {

bool AnimatorVisible(const engine::Animator* animator) {
    return animator && animator->HasController() && animator->GetBool(AnimHash::VISIBLE);
}

void SetAnimatorVisible(engine::Animator* animator, bool value) {
    if (animator && animator->HasController()) animator->SetBool(AnimHash::VISIBLE, value);
}

void Trigger(engine::Animator* animator, int id) {
    if (animator && animator->HasController()) animator->SetTrigger(id);
}

bool BeginShow(engine::Animator* animator, bool visible, bool animate, bool force) {
    if (!animate) SetAnimatorVisible(animator, true);
    return !visible || force;
}

void EndShow(engine::Animator* animator, bool& visible, bool animate) {
    // Without animation BeginShow has already set the animator flag, so only the logical flag is
    // left to set.
    if (animate && !AnimatorVisible(animator)) {
        Trigger(animator, AnimHash::SHOW);
        SetAnimatorVisible(animator, true);
    }
    visible = true;
}

void Hide(engine::Animator* animator, bool& visible, bool animate, bool force) {
    // Read before the next line clears it; the "Hide" trigger below depends on the old value.
    const bool wasSet = AnimatorVisible(animator);
    SetAnimatorVisible(animator, false);
    if (visible || force) {
        if (animate && wasSet) Trigger(animator, AnimHash::HIDE);
        visible = false;
    }
}

}  // namespace HudToggle
