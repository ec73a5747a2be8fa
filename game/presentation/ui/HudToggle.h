#pragma once
// The show and hide rule that HUD items share (resource counters, tool and armor entries): the
// item's logical `visible` flag mirrored into its animator's "Visible" bool, with the "Show" and
// "Hide" triggers played only when animating. An item without an animator controller keeps only
// its flag.

#include "engine/animation/Animator.h"

namespace HudToggle {

bool AnimatorVisible(const engine::Animator* animator);
void SetAnimatorVisible(engine::Animator* animator, bool value);
void Trigger(engine::Animator* animator, int id);

// The first steps of a show: without animation the "Visible" flag is set at once; false when the
// item is visible already and the show is not forced (nothing more to do).
bool BeginShow(engine::Animator* animator, bool visible, bool animate, bool force);
// The last steps: "Show" when animating and the flag is not set yet; the item is visible.
void EndShow(engine::Animator* animator, bool& visible, bool animate);
// Clears the flag; a visible (or forced) item is hidden, with "Hide" when animating and the flag
// was set.
void Hide(engine::Animator* animator, bool& visible, bool animate, bool force);

}  // namespace HudToggle
