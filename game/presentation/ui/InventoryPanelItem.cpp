#include "presentation/ui/InventoryPanelItem.h"

#include "core/LevelManager.h"
#include "foundation/AnimHash.h"
#include "world/level/Level.h"
#include "world/pawns/Pawn.h"
#include "world/pawns/PawnInventory.h"
#include "world/pawns/Player.h"

#include <fmt/format.h>

std::string InventoryPanelItem::LevelText(int shownLevel) { return fmt::format("{0}级", shownLevel); }

::PlayerInventory* InventoryPanelItem::PlayerInventory() const {
    return dynamic_cast<::PlayerInventory*>(playerInventory.Get());
}

void InventoryPanelItem::Awake() {
    if (visibleOnAwake)
        Show(animateOnAwake, true);
    else
        Hide(animateOnAwake, true);
}

void InventoryPanelItem::Initialize() {
    playerInventory = nullptr;
    if (LevelManager* levels = LevelManager::I())
        if (Level* level = levels->CurrentLevel())
            if (Player* player = level->Player()) playerInventory = player->GetInventory();
    Refresh();
}

void InventoryPanelItem::Refresh() {
    if (!InsideInventory()) {
        gameObject()->SetActive(false);
        return;
    }
    Show(true, true);
    if (engine::Image* image = icon.Get()) image->sprite = GetItemSprite();
    if (engine::Text* label = levelLabel.Get()) label->SetText(LevelText(GetItemLevel() + 1));
}

bool InventoryPanelItem::AnimatorVisible() const {
    const engine::Animator* a = animator.Get();
    return a && a->HasController() && a->GetBool(AnimHash::VISIBLE);
}

void InventoryPanelItem::SetAnimatorVisible(bool value) {
    if (engine::Animator* a = animator.Get(); a && a->HasController()) a->SetBool(AnimHash::VISIBLE, value);
}

void InventoryPanelItem::Trigger(int id) {
    if (engine::Animator* a = animator.Get(); a && a->HasController()) a->SetTrigger(id);
}

void InventoryPanelItem::Show(bool animate, bool force) {
    if (!animate) SetAnimatorVisible(true);
    if (visible && !force) return;
    if (animate && !AnimatorVisible()) {
        Trigger(AnimHash::SHOW);
        SetAnimatorVisible(true);
    }
    visible = true;
}

void InventoryPanelItem::Hide(bool animate, bool force) {
    const bool wasSet = AnimatorVisible();
    SetAnimatorVisible(false);
    if (visible || force) {
        if (animate && wasSet) Trigger(AnimHash::HIDE);
        visible = false;
    }
}

void InventoryPanelItem::Pop() { Trigger(AnimHash::POP); }
