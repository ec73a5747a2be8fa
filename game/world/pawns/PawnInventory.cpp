/*
 * Keeps one pooled model per tool type and per armor type, and tracks which tool is in hand.
 * Setting an item returns the old model of its type to the pool, spawns the new one and
 * initializes it; equipping then toggles models on and off. The player version fills the slots
 * from the save and raises events around the shared steps, while the NPC version fills them from
 * the default tools. Calls between these steps are virtual, so a tool replaced in the hand also
 * reaches the player's events.
 */
#include "world/pawns/PawnInventory.h"

#include "engine/assets/TypeRegistry.h"

#include "core/EventManager.h"
#include "core/PoolManager.h"
#include "core/assets/AssetManager.h"
#include "core/save/Save.h"
#include "engine/core/Debug.h"
#include "world/pawns/IPawnArmor.h"
#include "world/pawns/IPawnTool.h"
#include "world/pawns/Pawn.h"
#include "world/pawns/PawnActions.h"
#include "world/pawns/PawnServices.h"

#include <algorithm>

namespace {

template <class Part>
engine::GameObject* ObjectOf(Part* part) {
    // The part interfaces are not components themselves, so this casts across to the component
    // side of the object; null or a non-component gives null.
    auto* component = dynamic_cast<engine::Component*>(part);
    return component ? component->gameObject() : nullptr;
}

// Takes a model from the template's pool and finds its part; a template without one is logged and
// its object goes back.
template <class Part>
Part* SpawnPart(engine::GameObject* prefab, const char* what) {
    engine::GameObject* object = PoolManager::Spawn(prefab, 1, 1);
    if (!object) return nullptr;
    Part* part = object->GetComponent<Part>();
    if (!part) {
        engine::Debug::LogError(std::string(what) + " template has no model component (" + prefab->name + ")");
        PoolManager::Return(prefab, object);
    }
    return part;
}

template <class Part, class Data>
void ReturnPart(Part* part, Data* data) {
    engine::GameObject* object = ObjectOf(part);
    if (!object) return;
    // The template tells the pool where the object belongs, so the data must still be the one the
    // model was spawned from.
    PoolManager::Return(data ? data->Prefab() : nullptr, object);
}

}  // namespace

std::vector<ToolData*> PawnInventory::SortedDefaultTools() const {
    std::vector<ToolData*> sorted;
    if (const PawnData* data = GetPawnData())
        for (const auto& t : data->ToolsDefault())
            if (t) sorted.push_back(t.Get());
    // Highest level first, with equal levels in their authored order: levels 1, 3, 3 become the
    // first 3, the second 3, then 1. GetDefaultTool relies on this to find the best tool of a type
    // at its first match.
    std::stable_sort(sorted.begin(), sorted.end(), [](const ToolData* a, const ToolData* b) { return a->Level() > b->Level(); });
    return sorted;
}

ToolData* PawnInventory::GetDefaultTool(ToolType type) const {
    for (ToolData* t : SortedDefaultTools())
        if (t->Type() == type) return t;
    return nullptr;
}

void PawnInventory::SetTool(ToolData* toolData) {
    if (!toolData) return;
    const ToolType type = toolData->Type();
    // Noted before the old model goes back to the pool, because `tool` still points to that model
    // afterwards.
    const bool replacesHeld = toolEquipped && tool && tool->Type() == type;
    if (auto it = tools.find(type); it != tools.end()) {
        if (it->second && it->second->Data() == toolData) return;
        ReturnPart(it->second, it->second ? it->second->Data() : nullptr);
        tools.erase(it);
    }
    IPawnTool* model = SpawnPart<IPawnTool>(toolData->Prefab(), "Tool");
    if (!model) return;
    model->Initialize(pawn.Get(), toolData);
    tools[type] = model;
    if (replacesHeld) {
        // The hand is emptied first so that EquipTool does not toggle the returned model, which
        // may already be serving someone else.
        toolEquipped = false;
        tool = nullptr;
        EquipTool(type, false);
    }
}

void PawnInventory::EquipTool(ToolType type, bool force) {
    if (toolEquipped && tool) {
        // With `force`, a tool already in hand is switched off and on again; without it, nothing
        // happens.
        if (tool->Type() != type || force)
            tool->Toggle(false, true, false);
        else
            return;
    }
    if (auto it = tools.find(type); it != tools.end() && it->second) {
        toolEquipped = true;
        tool = it->second;
        tool->Toggle(true, true, false);
    } else {
        // Asking for a type that is not carried leaves the hand empty, since the previous tool was
        // already put away above.
        tool = nullptr;
        toolEquipped = false;
    }
}

void PawnInventory::UseTool(ToolType type) {
    if (!Tool() || Tool()->Type() != type) EquipTool(type, false);
    // Read again because EquipTool may have changed the hand, or emptied it when the type is not
    // carried.
    IPawnTool* held = Tool();
    if (!held || !pawn) return;
    if (IPawnSounds* sounds = PawnServices::I().sounds)
        sounds->SwingTool(gameObject(), GetPawnData() ? GetPawnData()->Type() : PawnType::Enemy);
    const ToolStatsData* stats = held->Data() ? held->Data()->ToolStats() : nullptr;
    // Rolled anew for each use, so the length of the action varies within the tool's cooldown
    // range.
    const float cooldown = stats ? stats->Cooldown().GetRandom() : 0;
    const int animationId = held->Data() ? held->Data()->ActionAnimationId() : 0;
    if (PawnActions* actions = pawn->Actions()) actions->ExecuteAction(PawnAction::UsingTool, cooldown, animationId, 0);
}

bool PawnInventory::HasTool(std::span<const ToolType> types, ToolType& type) const {
    // The order of `types` is the order of preference: the first one carried wins.
    for (const ToolType candidate : types) {
        if (HasTool(candidate)) {
            type = candidate;
            return true;
        }
    }
    // Just a filler value, so callers have to check the result before using `type`.
    type = ToolType::Axe;
    return false;
}

void PawnInventory::ClearTools() {
    std::map<ToolType, IPawnTool*> held;
    // The map and the hand are emptied before any model is returned, so the inventory no longer
    // points to a pooled object.
    held.swap(tools);
    tool = nullptr;
    toolEquipped = false;
    for (const auto& [type, model] : held)
        if (model) ReturnPart(model, model->Data());
}

void PawnInventory::SetArmor(ArmorData* armorData) {
    if (!armorData) return;
    const ArmorType type = armorData->Type();
    if (auto it = armors.find(type); it != armors.end()) {
        // Unlike SetTool there is no shortcut for identical data: setting the same armor again
        // returns its model and spawns one anew.
        if (it->second) ReturnPart(it->second, it->second->Data());
        armors.erase(it);
    }
    IPawnArmor* model = SpawnPart<IPawnArmor>(armorData->Prefab(), "Armor");
    if (!model) return;
    model->Initialize(pawn.Get(), armorData);
    armors[type] = model;
    EquipArmor(type, false);
}

void PawnInventory::EquipArmor(ArmorType type, bool force) {
    (void)force;
    // Armor of other types stays on, as there is no single armor in hand to put away.
    if (auto it = armors.find(type); it != armors.end() && it->second) it->second->Toggle(true, true, false);
}

void PawnInventory::ClearArmors() {
    std::map<ArmorType, IPawnArmor*> held;
    held.swap(armors);
    for (const auto& [type, model] : held)
        if (model) ReturnPart(model, model->Data());
}

void PlayerInventory::Initialize(Pawn* owner) {
    PawnComponent::Initialize(owner);
    AssetData* assets = AssetManager::I() ? AssetManager::I()->Assets() : nullptr;
    // Counts down through the enum's numeric values, so a new tool type must lie between None and
    // Sword to be loaded.
    for (int t = static_cast<int>(ToolType::Sword); t >= static_cast<int>(ToolType::None); --t) {
        const auto type = static_cast<ToolType>(t);
        ToolData* data = nullptr;
        if (const auto saved = Save::ItemData().GetToolEquipped(type); saved && assets) data = assets->GetToolData(saved->key);
        // Covers both an empty save slot and a saved key that no longer names a tool; armor below
        // has no such default.
        if (!data) data = GetDefaultTool(type);
        if (data) SetTool(data);
    }
    for (int a = static_cast<int>(ArmorType::Helmet); a >= static_cast<int>(ArmorType::None); --a) {
        const auto type = static_cast<ArmorType>(a);
        if (const auto saved = Save::ItemData().GetArmorEquipped(type); saved && assets)
            if (ArmorData* data = assets->GetArmorData(saved->key)) SetArmor(data);
    }
    // Comes after the loops because only a tool that already has a model can be equipped.
    EquipTool(GetPawnData() ? GetPawnData()->ToolTypeIntial() : ToolType::None, false);
}

namespace {

// Raises the refresh event of an item type's slot (a value outside the slots raises nothing).
template <class Slots, class Type>
void RaiseRefresh(const Slots& slots, Type type) {
    // A negative value turns into a huge unsigned index and fails the size test below.
    const auto index = static_cast<std::size_t>(type);
    if (index < slots.size() && slots[index]) slots[index]->Invoke();
}

}  // namespace

void PlayerInventory::SetTool(ToolData* toolData) {
    PawnInventory::SetTool(toolData);
    // Raised even when the same tool was already set and its model was kept.
    if (toolData) RaiseRefresh(EventManager::Events().RefreshTools(), toolData->Type());
}

void PlayerInventory::EquipTool(ToolType type, bool force) {
    PawnInventory::EquipTool(type, force);
    // Reports the tool actually in hand, so listeners get no event when the hand ends up empty.
    if (IPawnTool* held = Tool()) EventManager::Events().OnToolEquipped().Invoke(held->Type());
}

void PlayerInventory::SetArmor(ArmorData* armorData) {
    PawnInventory::SetArmor(armorData);
    if (armorData) RaiseRefresh(EventManager::Events().RefreshArmors(), armorData->Type());
}

void PlayerInventory::EquipArmor(ArmorType type, bool force) {
    (void)force;
    PawnInventory::EquipArmor(type, false);
    // Raised for the requested type whether or not a model of it was there to show.
    EventManager::Events().OnArmorEquipped().Invoke(type);
}

void NPCInventory::Initialize(Pawn* owner) {
    PawnComponent::Initialize(owner);
    const std::vector<ToolData*> sorted = SortedDefaultTools();
    // Without default tools the method ends here and nothing is equipped.
    if (sorted.empty()) return;
    // Sorted highest level first, so the best tool of a type takes the slot and weaker ones are
    // skipped.
    for (ToolData* data : sorted)
        if (!HasTool(data->Type())) SetTool(data);
    EquipTool(GetPawnData() ? GetPawnData()->ToolTypeIntial() : ToolType::None, false);
}

QV_TYPE_FIELDS(PlayerInventory)
QV_TYPE_FIELDS(NPCInventory)
