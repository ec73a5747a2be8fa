/*
 * Labels a loot pile with its first stack and runs the ad button that collects it. Initialize
 * binds the pile and forces a full refresh, which OnEnable repeats for a pile already initialised.
 * UpdateProducts picks the stack index that UpdateButtons then uses for the button title, so
 * products have to be refreshed before buttons. A rewarded ad ends in ExecutePickup on the pile
 * with the current level's player.
 */
#include "features/economy/PickupUI.h"

#include "core/LevelManager.h"
#include "core/remote/Remotes.h"
#include "engine/core/GameObject.h"
#include "features/economy/EconomyServices.h"
#include "features/economy/Pickup.h"
#include "foundation/AnimHash.h"
#include "world/level/Level.h"
#include "world/level/WorldServices.h"
#include "world/pawns/Player.h"

namespace {

// The label of a stack: a tool's icon tag, or a resource's amount and icon tag.
std::string StackText(const PickupObjectData& stack) {
    if (stack.toolData) return SpriteTag(stack.toolData->SpriteAsset());
    if (stack.resourceData) return AmountDown(stack.pickupAmount) + SpriteTag(stack.resourceData->SpriteAsset());
    return {};
}

}  // namespace

void PickupUI::Initialize(Pickup* owner) {
    pickup = engine::Ref<Pickup>(owner);
    ToggleProducts(true, true);
    UpdateButtons();
}

void PickupUI::OnEnable() {
    // Forced, because productsEnabled may still be true from before the object was disabled and a
    // plain call would return without replaying the animation.
    if (Pickup* owner = pickup.Get(); owner && owner->Initialized()) {
        ToggleProducts(true, true);
        UpdateButtons();
    }
}

void PickupUI::ToggleProducts(bool enable, bool force) {
    if (enable == productsEnabled && !force) return;
    productsEnabled = enable;
    // While inactive just the flag and the text change; OnEnable later brings the animator to the
    // shown state.
    if (gameObject()->ActiveInHierarchy())
        if (engine::Animator* anim = animator.Get()) {
            anim->SetTrigger(enable ? AnimHash::SHOW : AnimHash::HIDE);
            anim->SetBool(AnimHash::VISIBLE, enable);
        }
    if (enable) UpdateProducts();
}

void PickupUI::UpdateProducts() {
    Pickup* owner = pickup.Get();
    // An empty pile keeps the last text and index.
    if (!owner || owner->Pickups().empty()) return;
    pickupObjectIndex = 0;
    if (engine::Text* text = productsText.Get()) text->SetText(StackText(owner->Pickups().front()));
}

void PickupUI::ToggleButtons(bool enable, bool force) {
    if (enable == buttonsEnabled && !force) return;
    buttonsEnabled = enable;
    if (engine::GameObject* label = disableProductsLabelOnEnter.Get()) {
        if (engine::Animator* anim = animator.Get()) {
            anim->SetTrigger(AnimHash::HIDE);
            anim->SetBool(AnimHash::VISIBLE, false);
        }
        engine::Ref<engine::GameObject> labelRef(label);
        // The delay leaves the hide animation 0.4 seconds before the label is switched off. The
        // label may be gone by then, hence the reference.
        StartDelayedOnUI(this, [labelRef] {
            if (engine::GameObject* l = labelRef.Get()) l->SetActive(false);
        }, PRODUCTS_LABEL_DISABLE_DELAY);
    }
    UpdateButtons();
}

void PickupUI::UpdateButtons() {
    // Triggering just on a difference keeps repeated refreshes from restarting the animation.
    if (engine::GameObject* button = pickupAdButton.Get(); button && button->ActiveInHierarchy())
        if (engine::Animator* anim = pickupAdAnimator.Get(); anim && anim->GetBool(AnimHash::VISIBLE) != buttonsEnabled) {
            anim->SetBool(AnimHash::VISIBLE, buttonsEnabled);
            anim->SetTrigger(buttonsEnabled ? AnimHash::SHOW : AnimHash::HIDE);
        }
    Pickup* owner = pickup.Get();
    // The index is -1 until the first product refresh, and the pile may have shrunk since it was
    // set.
    if (!owner || pickupObjectIndex < 0 || pickupObjectIndex >= static_cast<int>(owner->Pickups().size()) || !buttonsEnabled) return;
    if (engine::Text* title = pickupAdButtonTitleText.Get())
        title->SetText(StackText(owner->Pickups()[static_cast<std::size_t>(pickupObjectIndex)]));
}

void PickupUI::PickupAdButton() {
    if (engine::Animator* anim = pickupAdAnimator.Get()) anim->SetTrigger(AnimHash::POP);
    // The callbacks hold these references instead of this, as the UI may be gone when the ad ends.
    engine::Ref<Pickup> owner = pickup;
    engine::Ref<engine::GameObject> popup = pickupAdInfoPopup;
    Remotes::ShowRewarded(
        "ad_rewarded_resources_pickup",
        [owner] {
            Pickup* pile = owner.Get();
            // The player is looked up when the reward arrives, not at the press, since the level
            // may have changed meanwhile.
            LevelManager* manager = LevelManager::I();
            ::Level* level = manager ? manager->CurrentLevel() : nullptr;
            Player* player = level ? level->Player() : nullptr;
            if (pile && player) pile->ExecutePickup(player);
        },
        [popup] {
            if (popup) WorldServices::ShowInfoPopup(popup.Get(), {});
        });
}

#include "engine/assets/TypeRegistry.h"

constexpr auto PickupUI::Fields() {
    using engine::Field;
    using U = PickupUI;
    return engine::FieldList(Field("animator", &U::animator), Field("productsText", &U::productsText),
                             Field("disableProductsLabelOnEnter", &U::disableProductsLabelOnEnter),
                             Field("pickupAdButton", &U::pickupAdButton), Field("pickupAdButtonTitleText", &U::pickupAdButtonTitleText),
                             Field("pickupAdAnimator", &U::pickupAdAnimator), Field("pickupAdInfoPopup", &U::pickupAdInfoPopup));
}
QV_TYPE_FIELDS(PickupUI)
