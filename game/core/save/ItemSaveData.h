#pragma once
// The player's inventory, saved in "/ItemSaveData.json": the amount of every resource type, the
// unlocked and equipped tools and the unlocked and equipped armor. Changing an amount raises the
// resource events of the event hub after the write; unlocking a tool or an armor piece raises the
// global tier of the refinery type that makes it (in the game record). Lists are searched from
// their last entry to their first; keys compare as exact texts. Sub-records are held by shared
// pointers, so one a caller keeps stays valid while its list changes.

#include "core/save/Save.h"
#include "core/save/SaveData.h"
#include "core/save/SharedRecordList.h"
#include "engine/io/RecordField.h"
#include "features/economy/ArmorType.h"
#include "features/economy/ResourceType.h"
#include "features/economy/ToolType.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class ArmorData;
class ToolData;
struct ResourceInfo;

class Save::ItemSaveData : public Save::SaveData {
public:
    struct ResourceSaveData {
        ResourceType type = ResourceType::None;
        int amount = 0;  // never below 0

        ResourceSaveData() = default;
        ResourceSaveData(ResourceType type, int amount) : type(type), amount(amount) {}
        // The info's resource type (None without resource data) and amount.
        explicit ResourceSaveData(const ResourceInfo& info);

        static constexpr auto Fields();  // listed in ItemSaveData.cpp
        using FieldsInSource = void;
    };

    struct ToolSaveData {
        std::string key;  // a tool data key
        ToolType type = ToolType::None;

        ToolSaveData() = default;
        ToolSaveData(std::string key, ToolType type) : key(std::move(key)), type(type) {}

        static constexpr auto Fields();  // listed in ItemSaveData.cpp
        using FieldsInSource = void;
    };

    struct ArmorSaveData {
        std::string key;  // an armor data key
        ArmorType type = ArmorType::None;

        ArmorSaveData() = default;
        ArmorSaveData(std::string key, ArmorType type) : key(std::move(key)), type(type) {}

        static constexpr auto Fields();  // listed in ItemSaveData.cpp
        using FieldsInSource = void;
    };

    template <class T>
    using List = std::vector<std::shared_ptr<T>>;

    static constexpr std::string_view FILE_NAME = "/ItemSaveData.json";

    std::string saveVersion;  // empty when absent; "1.7.3" after every write
    List<ResourceSaveData> resources;
    List<ToolSaveData> unlockedTools;   // in the order obtained
    List<ToolSaveData> equippedTools;   // at most one per tool type
    List<ArmorSaveData> unlockedArmors;
    List<ArmorSaveData> equippedArmors; // at most one per armor type

    ItemSaveData();

    // Resources.
    // The type's record; when missing {type, 0} is appended (and the file written when `save`).
    std::shared_ptr<ResourceSaveData> GetResource(ResourceType type, bool save);
    // amount = max(0, amount + given), the record made when missing; writes when `save`; then raises
    // the active-resources event with [type] (not for None) and the type's refresh event.
    void AddResource(ResourceType type, int amount, bool save);
    // When the type has a record: raises its refresh event and removes the record. No write.
    void ClearResource(ResourceType type);
    // ClearResource for every type from the highest down to 1 (None's record stays). No write.
    void ClearResources();

    // Tools.
    // The record of the type unlocked last (not compared by level), or null.
    std::shared_ptr<ToolSaveData> GetToolHighestLevel(ToolType type);
    std::shared_ptr<ToolSaveData> GetToolEquipped(ToolType type);
    bool IsToolUnlocked(const std::string& key) const;
    bool IsToolEquipped(const std::string& key) const;
    // Records the tool (nothing when it is unlocked already), raises its refinery type's tier to
    // the tool's level (plus 1 for a sword) when that is higher, with the tool type's refresh event;
    // equips it when `equip`; writes the game file and then this one when `save`.
    void UnlockTool(const std::string& key, ToolType type, bool equip, bool save);
    void UnlockTool(const ::ToolData& toolData, bool equip, bool save);
    // Equips the tool in place of the one of its type (nothing when it is equipped already);
    // unlocks it too when `unlock`; writes this file when `save`. Raises nothing.
    void EquipTool(const std::string& key, ToolType type, bool unlock, bool save);
    void EquipTool(const ::ToolData& toolData, bool unlock, bool save);
    void ClearEquippedTools();
    void ClearUnlockedTools();
    void ClearTools();

    // Armor: as the tools, without the sword's extra tier.
    std::shared_ptr<ArmorSaveData> GetArmorHighestLevel(ArmorType type);
    std::shared_ptr<ArmorSaveData> GetArmorEquipped(ArmorType type);
    bool IsArmorUnlocked(const std::string& key) const;
    bool IsArmorEquipped(const std::string& key) const;
    void UnlockArmor(const std::string& key, ArmorType type, bool equip, bool save);
    void UnlockArmor(const ::ArmorData& armorData, bool equip, bool save);
    void EquipArmor(const std::string& key, ArmorType type, bool unlock, bool save);
    void EquipArmor(const ::ArmorData& armorData, bool unlock, bool save);
    void ClearEquippedArmors();
    void ClearUnlockedArmors();
    void ClearArmors();

    // Stamps the version, then writes.
    void Save() override;
    // The base load, then the version migration.
    void Load() override;
    // A default record replaces the slot's content and is written.
    void Reset() override;
    // Migrates the record in the slot from the version it was saved with, in memory, then writes
    // the game file (when the migration ran) and this one once each (nothing when it is already
    // "1.7.3"); a file that the migration resets is copied aside first. Throws std::invalid_argument("Invalid Save Version, cannot
    // parse") for a version that is not dotted integers.
    void ProcessSaveVersion();

    static constexpr auto Fields();  // listed in ItemSaveData.cpp
    using FieldsInSource = void;

protected:
    std::string ToText() const override;
    int WriteRank() const override;
    void ApplyParsed(const engine::JsonReadResult& parsed, const engine::Json& document) override;
    FieldCheck CheckFieldsIn(const engine::Json& document) const override;
    void DropChangesBeforeLoad() override;

private:
    // Raises the refinery tiers of the unlocked tools to their levels, or unlocks the tool one
    // level below a tier that is more than one ahead.
    void AlignToolTiers();
};
