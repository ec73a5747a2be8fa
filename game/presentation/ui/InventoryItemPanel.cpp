/*
 * Decides which tool and armor entries of the HUD panel are active, from the `expanded` flag and
 * the remembered `currentlyEquippedTool`. Awake restores the flag from the save and subscribes to
 * the two buttons and the game events. Opening, closing and equipping lead to RefreshTools or
 * RefreshArmors, which walk their lists, switch entries on or off and finish by matching the two
 * buttons to the flag.
 */
#include "presentation/ui/InventoryItemPanel.h"

#include "core/EventManager.h"
#include "core/save/Save.h"
#include "engine/assets/TypeRegistry.h"
#include "foundation/Vibration.h"
#include "presentation/audio/SoundManager.h"

constexpr auto InventoryItemPanel::Fields() {
    using engine::Field;
    using P = InventoryItemPanel;
    return engine::FieldList(Field("closeButtonObject", &P::closeButtonObject), Field("openButtonObject", &P::openButtonObject),
                             Field("toolItems", &P::toolItems), Field("armorItems", &P::armorItems));
}

void InventoryItemPanel::Awake() {
    // Only the flag is restored here; the entries and buttons take on that state at the next
    // refresh.
    expanded = Save::GameData().panelToolsExpanded;
    // Both panel buttons toggle the panel.
    engine::Ref<InventoryItemPanel> self(this);
    for (engine::GameObject* object : {closeButtonObject.Get(), openButtonObject.Get()})
        if (engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr)
            subscriptions.push_back(button->onClick.Subscribe([self] {
                if (self) self->PanelButton();
            }));
    // Returning before the event subscriptions keeps a first-level panel from reacting to tools
    // and armor while it is switched off.
    if (Save::GameData().currentLevel <= 0) {
        gameObject()->SetActive(false);
        return;
    }
    EventManager::GameEvents& events = EventManager::Events();
    subscriptions.push_back(events.OnToolEquipped().Subscribe([self](ToolType type) {
        if (self) self->RefreshTools(type, false);
    }));
    subscriptions.push_back(events.OnArmorEquipped().Subscribe([self](ArmorType) {
        if (!self) return;
        // An equipped armor piece opens a collapsed panel, and Expand refreshes both lists itself.
        // The save is not written on this path; only PanelButton stores the state.
        if (self->expanded)
            self->RefreshArmors();
        else
            self->Expand();
    }));
    subscriptions.push_back(events.OnToolUpgradeNeeded().Subscribe([self] {
        if (self) self->PopCurrentTool();
    }));
}

void InventoryItemPanel::Initialize() {
    for (const auto& item : toolItems)
        if (ToolItem* i = item.Get()) i->Initialize();
    for (const auto& item : armorItems)
        if (ArmorItem* i = item.Get()) i->Initialize();
}

void InventoryItemPanel::RefreshTools(ToolType equippedToolType, bool onOpen) {
    // With `None`, or when `onOpen` is set, the remembered tool stays and the list is just redrawn
    // for it.
    if (equippedToolType != ToolType::None && !onOpen) currentlyEquippedTool = equippedToolType;
    for (const auto& ref : toolItems) {
        ToolItem* item = ref.Get();
        if (!item) continue;
        if (item->Type() == currentlyEquippedTool) currentToolItem = item;
        // With Axe equipped and the panel collapsed, only the Axe entry can pass; expanded, every
        // held tool does. An equipped tool that is not in the inventory is still hidden.
        if ((item->Type() == currentlyEquippedTool || expanded) && item->InsideInventory()) {
            item->gameObject()->SetActive(true);
            item->Show(true, onOpen);
        } else {
            item->Hide(true, false);
            item->gameObject()->SetActive(false);
            // Hidden entries move to the front, so the shown ones keep their order behind them.
            item->transform()->SetAsFirstSibling();
        }
    }
    RefreshButtons();
}

void InventoryItemPanel::RefreshArmors() {
    for (const auto& ref : armorItems) {
        ArmorItem* item = ref.Get();
        if (!item) continue;
        // Each entry goes to the front in turn, shown or not, so the sibling order ends up the
        // reverse of the list: A, B, C becomes C, B, A.
        item->transform()->SetAsFirstSibling();
        if (expanded && item->InsideInventory()) {
            item->gameObject()->SetActive(true);
            item->Show(true, false);
        } else {
            item->Hide(true, false);
            item->gameObject()->SetActive(false);
        }
    }
    RefreshButtons();
}

void InventoryItemPanel::RefreshButtons() {
    if (engine::GameObject* close = closeButtonObject.Get()) close->SetActive(expanded);
    if (engine::GameObject* open = openButtonObject.Get()) open->SetActive(!expanded);
}

void InventoryItemPanel::PanelButton() {
    Quorvane::Vibration::Vibrate(Quorvane::HapticTypes::LightImpact);
    // The sound is told the state the panel is about to take, because the flag flips only below.
    if (SoundManager* sound = SoundManager::I()) sound->PanelExpand(!expanded);
    if (expanded)
        Collapse();
    else
        Expand();
    // Stored after the toggle, so the save holds the new state.
    Save::GameData().panelToolsExpanded = expanded;
    Save::GameData().Save();
}

void InventoryItemPanel::SetExpanded(bool value) {
    if (expanded == value) return;
    expanded = value;
    RefreshTools(currentlyEquippedTool, false);
    RefreshArmors();
}

void InventoryItemPanel::Expand() { SetExpanded(true); }
void InventoryItemPanel::Collapse() { SetExpanded(false); }

void InventoryItemPanel::PopCurrentTool() {
    // Does nothing until a RefreshTools pass has matched an entry to the equipped tool.
    if (ToolItem* item = currentToolItem.Get()) item->Pop();
}

QV_TYPE_FIELDS(InventoryItemPanel)
