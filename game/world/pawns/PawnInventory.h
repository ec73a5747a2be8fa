#pragma once
// A pawn's tools and armor as pooled models, one per tool type and one per armor type; shows the
// one in hand and swings it. The models belong to their pools (keyed by the data's template) and
// go back when replaced or cleared.

#include "features/economy/ArmorData.h"
#include "features/economy/ArmorType.h"
#include "features/economy/ToolData.h"
#include "features/economy/ToolType.h"
#include "world/pawns/PawnComponent.h"

#include <map>
#include <span>

class IPawnTool;
class IPawnArmor;

class PawnInventory : public PawnComponent {
public:
    // Among the record's default tools, highest level first (ties in order), the first of the type.
    virtual ToolData* GetDefaultTool(ToolType type) const;
    virtual void SetTool(ToolData* toolData);
    virtual void EquipTool(ToolType type, bool force);
    virtual void UseTool(ToolType type);
    // The first of `types`, in order, that is held; none: false with `Axe`.
    virtual bool HasTool(std::span<const ToolType> types, ToolType& type) const;
    virtual bool HasTool(ToolType type) const { return tools.contains(type); }
    virtual void ClearTools();
    virtual void SetArmor(ArmorData* armorData);
    virtual void EquipArmor(ArmorType type, bool force);
    virtual void ClearArmors();

    const std::map<ToolType, IPawnTool*>& Tools() const { return tools; }
    const std::map<ArmorType, IPawnArmor*>& Armors() const { return armors; }
    bool ToolEquipped() const { return toolEquipped; }
    IPawnTool* Tool() const { return toolEquipped ? tool : nullptr; }

protected:
    // The record's default tools sorted by level, highest first (stable).
    std::vector<ToolData*> SortedDefaultTools() const;

    bool toolEquipped = false;

private:
    std::map<ToolType, IPawnTool*> tools;
    std::map<ArmorType, IPawnArmor*> armors;
    IPawnTool* tool = nullptr;
};

// The player's inventory: rebuilt from the item save at every set-up, and reporting every change
// through the global events.
class PlayerInventory : public PawnInventory {
public:
    void Initialize(Pawn* owner) override;
    void SetTool(ToolData* toolData) override;
    void EquipTool(ToolType type, bool force) override;
    void SetArmor(ArmorData* armorData) override;
    void EquipArmor(ArmorType type, bool force) override;
};

// An NPC's inventory: the best default tool of each type from its record.
class NPCInventory : public PawnInventory {
public:
    void Initialize(Pawn* owner) override;
};
