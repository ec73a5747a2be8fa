/*
 * Shows the armor the player wears of one authored type. Awake subscribes to that type's refresh
 * event, and each event updates the gameplay screen first and then this item. Icon and level are
 * looked up in the player's inventory on each call, so no copy can go stale.
 */
#include "presentation/ui/ArmorItem.h"

#include "core/EventManager.h"
#include "engine/assets/TypeRegistry.h"
#include "features/economy/ArmorData.h"
#include "presentation/ui/GameUI.h"
#include "presentation/ui/GameplayScreen.h"
#include "world/pawns/IPawnArmor.h"
#include "world/pawns/Pawn.h"
#include "world/pawns/PawnInventory.h"

constexpr auto ArmorItem::Fields() {
    return std::tuple_cat(InventoryPanelItem::Fields(), engine::FieldList(engine::Field("armorType", &ArmorItem::armorType)));
}

void ArmorItem::Awake() {
    InventoryPanelItem::Awake();
    const int index = static_cast<int>(armorType);
    // The type is used as an array index, so a value outside the table leaves the item without a
    // listener.
    if (index < 0 || index >= ARMOR_TYPE_COUNT) return;
    engine::Event<>* event = EventManager::Events().RefreshArmors()[index].get();
    if (!event) return;
    engine::Ref<ArmorItem> self(this);
    refresh = event->Subscribe([self] {
        if (!self) return;
        if (GameUI* ui = GameUI::I())
            if (::GameplayScreen* screen = ui->GameplayScreen()) screen->RefreshArmors(self->armorType);
        // Tested again because the screen's refresh ran in between and the item may be gone.
        if (!self) return;
        self->Refresh();
        self->Pop();
    });
}

ArmorData* ArmorItem::Worn() const {
    const ::PlayerInventory* inventory = PlayerInventory();
    if (!inventory) return nullptr;
    const auto found = inventory->Armors().find(armorType);
    // A type can be listed with an empty entry: InsideInventory then still says true, while the
    // icon is null and the level 0.
    return found != inventory->Armors().end() && found->second ? found->second->Data() : nullptr;
}

bool ArmorItem::InsideInventory() const {
    const ::PlayerInventory* inventory = PlayerInventory();
    return inventory && inventory->Armors().contains(armorType);
}

engine::Sprite* ArmorItem::GetItemSprite() const {
    const ArmorData* data = Worn();
    return data ? data->Sprite() : nullptr;
}

int ArmorItem::GetItemLevel() const {
    const ArmorData* data = Worn();
    return data ? data->Level() : 0;
}

QV_TYPE_FIELDS(ArmorItem)
