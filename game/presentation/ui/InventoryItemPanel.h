#pragma once
// The HUD's tool and armor panel. Collapsed it lists only the tool in hand; expanded, every tool
// and armor piece the player holds. Its state is kept in the game save (panelToolsExpanded). On
// the first level (level 0) the panel is off.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/ui/Button.h"
#include "features/economy/ToolType.h"
#include "presentation/ui/ArmorItem.h"
#include "presentation/ui/ToolItem.h"

#include <vector>

class InventoryItemPanel : public engine::Behaviour {
public:
    // Authored.
    engine::Ref<engine::GameObject> closeButtonObject;  // collapses; its button calls PanelButton
    engine::Ref<engine::GameObject> openButtonObject;   // expands; its button calls PanelButton
    std::vector<engine::Ref<ToolItem>> toolItems;
    std::vector<engine::Ref<ArmorItem>> armorItems;

    bool expanded = true;
    ToolType currentlyEquippedTool = ToolType::Axe;

    ToolItem* CurrentToolItem() const { return currentToolItem.Get(); }

    void Initialize();
    void RefreshTools(ToolType equippedToolType, bool onOpen);
    void RefreshArmors();
    void PanelButton();
    void PopCurrentTool();
    void Expand();
    void Collapse();

    static constexpr auto Fields();  // listed in InventoryItemPanel.cpp
    using FieldsInSource = void;

protected:
    void Awake() override;

private:
    void RefreshButtons();
    void SetExpanded(bool value);

    engine::Ref<ToolItem> currentToolItem;
    std::vector<engine::Subscription> subscriptions;
};
