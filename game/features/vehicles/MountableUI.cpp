/*
 * Runs the button with which the player boards or leaves a raft. Initialize connects the click to
 * Mount and puts the button in its hidden state, ToggleButtons plays the show and hide animations,
 * and Mount switches the raft between ridden and parked. The label follows the raft's Active
 * state.
 */
#include "features/vehicles/MountableUI.h"

#include "features/vehicles/Mountable.h"
#include "features/vehicles/WorldButton.h"
#include "foundation/AnimHash.h"
#include "world/level/Level.h"
#include "world/pawns/Player.h"

void MountableUI::SetText(const char* text) {
    if (engine::Text* label = mountButtonText.Get()) label->SetText(text);
}

void MountableUI::Initialize(Mountable* owner) {
    MountableComponent::Initialize(owner);
    // The handler keeps a reference and checks it on each click, rather than relying on a raw
    // pointer to this panel.
    engine::Ref<MountableUI> self(this);
    click = WorldButton::Bind(mountButton.Get(), [self] {
        if (MountableUI* ui = self.Get()) ui->Mount();
    });
    // buttonsEnabled already starts as false, so without force this call would return before
    // touching the animator.
    ToggleButtons(false, true);
    SetText("Mount");
}

void MountableUI::ToggleButtons(bool enable, bool force) {
    if (enable == buttonsEnabled && !force) return;
    // The wanted state and the label are updated even if the button is inactive and the animation
    // below is skipped.
    buttonsEnabled = enable;
    const Mountable* raft = GetMountable();
    SetText(raft && raft->Active() ? "Dismount" : "Mount");
    const engine::GameObject* button = mountButton.Get();
    engine::Animator* animator = mountButtonAnimator.Get();
    if (!button || !button->ActiveInHierarchy() || !animator) return;
    // Comparing with the animator's own flag keeps a forced repeat from firing the same trigger
    // twice.
    if (animator->GetBool(AnimHash::VISIBLE) == enable) return;
    animator->SetTrigger(enable ? AnimHash::SHOW : AnimHash::HIDE);
    animator->SetBool(AnimHash::VISIBLE, enable);
}

void MountableUI::Mount() {
    if (engine::Animator* animator = mountButtonAnimator.Get()) animator->SetTrigger(AnimHash::POP);
    Mountable* raft = GetMountable();
    if (!raft) return;
    if (raft->Active()) {
        raft->Deactivate();
        SetText("Mount");
        return;
    }
    ::Level* level = raft->Level();
    ::Player* player = level ? level->Player() : nullptr;
    // Without a player the raft and the label stay as they were, though the pop animation has
    // already been triggered.
    if (!player) return;
    raft->Activate(player);
    SetText("Dismount");
}

#include "engine/assets/TypeRegistry.h"

constexpr auto MountableUI::Fields() {
    using engine::Field;
    using U = MountableUI;
    return engine::FieldList(Field("canvas", &U::canvas), Field("mountButton", &U::mountButton),
                             Field("mountButtonAnimator", &U::mountButtonAnimator),
                             Field("mountButtonText", &U::mountButtonText));
}
QV_TYPE_FIELDS(MountableUI)
