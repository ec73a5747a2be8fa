#pragma once
// The armor panel's entry of one armor type: shown while the player wears armor of that type,
// with its icon and level; refreshes and pops whenever that armor type changes.

#include "engine/core/Event.h"
#include "features/economy/ArmorType.h"
#include "presentation/ui/InventoryPanelItem.h"

class ArmorData;

class ArmorItem : public InventoryPanelItem {
public:
    ArmorType armorType = ArmorType::None;  // authored

    ArmorType Type() const { return armorType; }

    bool InsideInventory() const override;
    engine::Sprite* GetItemSprite() const override;
    int GetItemLevel() const override;

    static constexpr auto Fields();  // listed in ArmorItem.cpp
    using FieldsInSource = void;

protected:
    void Awake() override;

private:
    ArmorData* Worn() const;
    engine::Subscription refresh;
};
