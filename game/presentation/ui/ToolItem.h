#pragma once
// The tool panel's entry of one tool type: shown while the player holds a tool of that type,
// with its icon and level; refreshes and pops whenever that tool type changes.

#include "engine/core/Event.h"
#include "features/economy/ToolType.h"
#include "presentation/ui/InventoryPanelItem.h"

class ToolData;

class ToolItem : public InventoryPanelItem {
public:
    ToolType toolType = ToolType::None;  // authored

    ToolType Type() const { return toolType; }

    bool InsideInventory() const override;
    engine::Sprite* GetItemSprite() const override;
    int GetItemLevel() const override;

    static constexpr auto Fields();  // listed in ToolItem.cpp
    using FieldsInSource = void;

protected:
    void Awake() override;

private:
    ToolData* Held() const;
    engine::Subscription refresh;
};
