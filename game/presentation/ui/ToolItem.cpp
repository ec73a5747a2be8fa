/*
 * Ties one tool type to its panel entry: the type's refresh event updates the gameplay screen and
 * then this item, while the getters read the player's inventory afresh at each call.
 */
#include "presentation/ui/ToolItem.h"

#include "core/EventManager.h"
#include "engine/assets/TypeRegistry.h"
#include "features/economy/ToolData.h"
#include "presentation/ui/GameUI.h"
#include "presentation/ui/GameplayScreen.h"
#include "world/pawns/IPawnTool.h"
#include "world/pawns/Pawn.h"
#include "world/pawns/PawnInventory.h"

constexpr auto ToolItem::Fields() {
    return std::tuple_cat(InventoryPanelItem::Fields(), engine::FieldList(engine::Field("toolType", &ToolItem::toolType)));
}

void ToolItem::Awake() {
    InventoryPanelItem::Awake();
    const int index = static_cast<int>(toolType);
    if (index < 0 || index >= TOOL_TYPE_COUNT) return;
    engine::Event<>* event = EventManager::Events().RefreshTools()[index].get();
    if (!event) return;
    // The handler holds a Ref instead of this so it can tell whether the item still exists. It
    // checks again after the screen's RefreshTools, which may have removed the item.
    engine::Ref<ToolItem> self(this);
    refresh = event->Subscribe([self] {
        if (!self) return;
        if (GameUI* ui = GameUI::I())
            if (::GameplayScreen* screen = ui->GameplayScreen()) screen->RefreshTools(self->toolType);
        if (!self) return;
        self->Refresh();
        self->Pop();
    });
}

// Null when there is no inventory, no entry for the type or an empty entry; the sprite getter then
// returns null and the level getter 0.
ToolData* ToolItem::Held() const {
    const ::PlayerInventory* inventory = PlayerInventory();
    if (!inventory) return nullptr;
    const auto found = inventory->Tools().find(toolType);
    return found != inventory->Tools().end() && found->second ? found->second->Data() : nullptr;
}

bool ToolItem::InsideInventory() const {
    const ::PlayerInventory* inventory = PlayerInventory();
    return inventory && inventory->Tools().contains(toolType);
}

engine::Sprite* ToolItem::GetItemSprite() const {
    const ToolData* data = Held();
    return data ? data->Sprite() : nullptr;
}

int ToolItem::GetItemLevel() const {
    const ToolData* data = Held();
    return data ? data->Level() : 0;
}

QV_TYPE_FIELDS(ToolItem)
