/*
 * Keeps one panel entry in step with the player's inventory. Initialize finds the inventory
 * through the current level's player, then Refresh asks the subclass whether the item is held and
 * for its sprite and level. Show and Hide pass the same `visible` flag to HudToggle, which works
 * the animator.
 */
#include "presentation/ui/InventoryPanelItem.h"

#include "core/LevelManager.h"
#include "foundation/AnimHash.h"
#include "presentation/ui/HudToggle.h"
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
    // Cleared first, so a missing level or player leaves no inventory from an earlier one.
    playerInventory = nullptr;
    if (LevelManager* levels = LevelManager::I())
        if (Level* level = levels->CurrentLevel())
            if (Player* player = level->Player()) playerInventory = player->GetInventory();
    Refresh();
}

void InventoryPanelItem::Refresh() {
    if (!InsideInventory()) {
        // Hide is not called here, so `visible` keeps its value.
        gameObject()->SetActive(false);
        return;
    }
    Show(true, true);
    if (engine::Image* image = icon.Get()) image->sprite = GetItemSprite();
    // Item levels count from 0: level 0 is shown as "1级".
    if (engine::Text* label = levelLabel.Get()) label->SetText(LevelText(GetItemLevel() + 1));
}

void InventoryPanelItem::Show(bool animate, bool force) {
    if (HudToggle::BeginShow(animator.Get(), visible, animate, force)) HudToggle::EndShow(animator.Get(), visible, animate);
}

void InventoryPanelItem::Hide(bool animate, bool force) { HudToggle::Hide(animator.Get(), visible, animate, force); }

void InventoryPanelItem::Pop() { HudToggle::Trigger(animator.Get(), AnimHash::POP); }
