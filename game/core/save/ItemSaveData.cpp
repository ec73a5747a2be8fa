/*
 * Keeps the player's resources, tools and armors, and raises refinery tiers in the game record
 * when something better is unlocked. Lookups go through FindLast, so the newest record of a type
 * counts, and changes are announced through the event slots by Raise. Unlocking and equipping can
 * call each other, with flags that stop the recursion and leave saving to the outer call. Loading
 * replaces the record in the slot behind ::Save::ItemData() and then migrates it there. Since the
 * migration changes tiers in the game record, which its own Load replaces, the game file has to be
 * loaded first.
 */
#include "core/save/ItemSaveData.h"

#include "core/EventManager.h"
#include "core/assets/AssetData.h"
#include "core/save/GameSaveData.h"
#include "core/save/SaveFile.h"
#include "core/save/SaveServices.h"
#include "features/economy/ArmorData.h"
#include "features/economy/ResourceInfo.h"
#include "features/economy/ToolData.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

constexpr auto Save::ItemSaveData::ResourceSaveData::Fields() {
    return engine::FieldList(engine::Field("type", &ResourceSaveData::type), engine::Field("amount", &ResourceSaveData::amount));
}

constexpr auto Save::ItemSaveData::ToolSaveData::Fields() {
    return engine::FieldList(engine::Field("key", &ToolSaveData::key), engine::Field("type", &ToolSaveData::type));
}

constexpr auto Save::ItemSaveData::ArmorSaveData::Fields() {
    return engine::FieldList(engine::Field("key", &ArmorSaveData::key), engine::Field("type", &ArmorSaveData::type));
}

constexpr auto Save::ItemSaveData::Fields() {
    using engine::Field;
    using I = ItemSaveData;
    // A file without the saveVersion key leaves the member empty, and ProcessSaveVersion treats
    // that differently from an old version.
    return engine::FieldList(Field("saveVersion", &I::saveVersion), Field("resources", &I::resources),
                             Field("unlockedTools", &I::unlockedTools), Field("equippedTools", &I::equippedTools),
                             Field("unlockedArmors", &I::unlockedArmors), Field("equippedArmors", &I::equippedArmors));
}

using ItemSaveData = Save::ItemSaveData;

namespace {

// The event of the value in a per-type slot array, or null for a value outside it or an empty slot.
template <class Slots, class Enum>
EventManager::GameEvents::Signal* SlotOf(const Slots& slots, Enum value) {
    // Compared as a signed wide number, so a negative enum value is caught instead of turning into
    // a huge index. With five slots, -1 and 5 both give null.
    const auto index = static_cast<long long>(value);
    if (index < 0 || index >= static_cast<long long>(slots.size())) return nullptr;
    // The slot array keeps ownership; the pointer must not be held beyond a change of the event
    // set.
    return slots[static_cast<std::size_t>(index)].get();
}

template <class Enum, class Slots>
void Raise(const Slots& slots, Enum value) {
    // A value without a slot is passed over silently, so callers need not check the type first.
    if (auto* signal = SlotOf(slots, value)) signal->Invoke();
}

// Walks from the back, so the record added last wins among several matches. Null entries are
// skipped. The result shares the object in the list, so changing it changes what is saved.
template <class T, class Match>
std::shared_ptr<T> FindLast(const ItemSaveData::List<T>& list, Match match) {
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (*it && match(**it)) return *it;
    return nullptr;
}

template <class T>
bool HasKey(const ItemSaveData::List<T>& list, const std::string& key) {
    return FindLast(list, [&](const T& record) { return record.key == key; }) != nullptr;
}

// Removes the record of the type (the last one), if there is one.
template <class T, class Type>
void RemoveOfType(ItemSaveData::List<T>& list, Type type) {
    // The list is searched from the back to remove the same record that FindLast would return.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (*it && (*it)->type == type) {
            // A reverse iterator's base() lies one place after its element, hence the step first.
            // In a list of three with the match at index 2, it.base() is the end, while
            // std::next(it).base() is index 2. The loop must stop here because erasing invalidates
            // its iterators.
            list.erase(std::next(it).base());
            return;
        }
    }
}

// Raises the refinery type's tier to `value` when it is lower; true when it was raised.
bool RaiseTierTo(RefineryType refineryType, int value) {
    // The lookup creates a missing record with tier 0, so a value of 0 raises nothing. With tier
    // 2, a value of 3 raises it; a value of 2 or 1 returns false and the callers raise no event.
    if (Save::GameData().GetRefineryTierSaveData(refineryType)->TierCurrent() >= value) return false;
    // This calls Save on the game record itself, even when the unlock was asked not to save.
    Save::GameData().SetRefineryTier(refineryType, value);
    return true;
}

// A sword counts one level higher than its catalogue level: a level 2 sword asks for tier 3, a
// level 2 axe for tier 2.
int SwordBonus(ToolType type) { return type == ToolType::Sword ? 1 : 0; }

}  // namespace

// Info without resource data gives type None but keeps the amount.
ItemSaveData::ResourceSaveData::ResourceSaveData(const ResourceInfo& info)
    : type(info.resourceData ? info.resourceData->type : ResourceType::None), amount(info.amount) {}

ItemSaveData::ItemSaveData() : SaveData(FILE_NAME) {}

// Resources.

std::shared_ptr<ItemSaveData::ResourceSaveData> ItemSaveData::GetResource(ResourceType type, bool save) {
    // The save flag matters only when a record has to be made; finding an existing one does not
    // write.
    if (auto found = FindLast(resources, [&](const ResourceSaveData& record) { return record.type == type; })) return found;
    auto made = std::make_shared<ResourceSaveData>(type, 0);
    resources.push_back(made);
    if (save) Save();
    return made;
}

void ItemSaveData::AddResource(ResourceType type, int amount, bool save) {
    // Passes false so that a new record is not saved with amount 0 before the sum is in it.
    auto record = GetResource(type, false);
    // Summed wide: a stock cannot wrap round past the largest amount.
    const long long sum = static_cast<long long>(record->amount) + amount;
    // The amount may be negative, and the stock stops at 0: 10 plus -15 gives 0. At the top,
    // 2147483647 plus 1 stays 2147483647.
    record->amount = static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX));
    if (save) Save();
    // A listener may replace the event set: reach it afresh for each event.
    if (type != ResourceType::None) EventManager::Events().OnActiveResourcesChanged().Invoke(std::vector<ResourceType>{type});
    Raise(EventManager::Events().RefreshResources(), type);
}

void ItemSaveData::ClearResource(ResourceType type) {
    auto record = FindLast(resources, [&](const ResourceSaveData& candidate) { return candidate.type == type; });
    if (!record) return;
    Raise(EventManager::Events().RefreshResources(), type);
    // Erased by pointer, not by a position found earlier, because a listener of the event above
    // may have changed the list. An older record of the same type would stay.
    std::erase(resources, record);
}

void ItemSaveData::ClearResources() {
    // Goes from the highest type down to 1, leaving out 0. Types without a record raise no event,
    // and nothing is written.
    for (int type = RESOURCE_TYPE_COUNT - 1; type >= 1; --type) ClearResource(static_cast<ResourceType>(type));
}

// Tools.

std::shared_ptr<ItemSaveData::ToolSaveData> ItemSaveData::GetToolHighestLevel(ToolType type) {
    // Levels are not compared: the tool of the type unlocked last is returned, or null if there is
    // none.
    return FindLast(unlockedTools, [&](const ToolSaveData& record) { return record.type == type; });
}

std::shared_ptr<ItemSaveData::ToolSaveData> ItemSaveData::GetToolEquipped(ToolType type) {
    return FindLast(equippedTools, [&](const ToolSaveData& record) { return record.type == type; });
}

bool ItemSaveData::IsToolUnlocked(const std::string& key) const { return HasKey(unlockedTools, key); }
bool ItemSaveData::IsToolEquipped(const std::string& key) const { return HasKey(equippedTools, key); }

void ItemSaveData::UnlockTool(const std::string& key, ToolType type, bool equip, bool save) {
    // A known key ends the call here, so the equip and save flags have no effect for it.
    if (IsToolUnlocked(key)) return;
    unlockedTools.push_back(std::make_shared<ToolSaveData>(key, type));
    // The tool is unlocked even when the catalogue is missing or does not know the key; only the
    // tier and its event are skipped.
    if (const AssetData* catalogue = SaveServices::Assets()) {
        if (const ToolData* data = catalogue->GetToolData(key)) {
            if (RaiseTierTo(data->refineryType, data->level + SwordBonus(type))) Raise(EventManager::Events().RefreshTools(), type);
        }
    }
    // Unlock is false because the record is already in the list, and save is false because both
    // records are saved once below.
    if (equip) EquipTool(key, type, false, false);
    // The tier belongs to the game record, so both are saved. The game record goes first, so the
    // item file does not list a tool ahead of its tier.
    if (save) {
        ::Save::GameData().Save();
        Save();
    }
}

void ItemSaveData::UnlockTool(const ::ToolData& toolData, bool equip, bool save) { UnlockTool(toolData.key, toolData.type, equip, save); }

void ItemSaveData::EquipTool(const std::string& key, ToolType type, bool unlock, bool save) {
    if (IsToolEquipped(key)) return;
    // Keeps one equipped tool per type: with Axe2 equipped, equipping Axe3 removes Axe2 from this
    // list, while it stays unlocked.
    RemoveOfType(equippedTools, type);
    equippedTools.push_back(std::make_shared<ToolSaveData>(key, type));
    // Equip is false here, which keeps the two methods from calling each other again.
    if (unlock) UnlockTool(key, type, false, false);
    if (save) Save();
}

void ItemSaveData::EquipTool(const ::ToolData& toolData, bool unlock, bool save) { EquipTool(toolData.key, toolData.type, unlock, save); }

// The clear methods change memory only and raise no events; a later Save makes the change last.
void ItemSaveData::ClearEquippedTools() { equippedTools.clear(); }
void ItemSaveData::ClearUnlockedTools() { unlockedTools.clear(); }
void ItemSaveData::ClearTools() {
    ClearEquippedTools();
    ClearUnlockedTools();
}

// Armor.

std::shared_ptr<ItemSaveData::ArmorSaveData> ItemSaveData::GetArmorHighestLevel(ArmorType type) {
    return FindLast(unlockedArmors, [&](const ArmorSaveData& record) { return record.type == type; });
}

std::shared_ptr<ItemSaveData::ArmorSaveData> ItemSaveData::GetArmorEquipped(ArmorType type) {
    return FindLast(equippedArmors, [&](const ArmorSaveData& record) { return record.type == type; });
}

bool ItemSaveData::IsArmorUnlocked(const std::string& key) const { return HasKey(unlockedArmors, key); }
bool ItemSaveData::IsArmorEquipped(const std::string& key) const { return HasKey(equippedArmors, key); }

// Works like UnlockTool, with the same early return for a known key, but without a level bonus.
void ItemSaveData::UnlockArmor(const std::string& key, ArmorType type, bool equip, bool save) {
    if (IsArmorUnlocked(key)) return;
    unlockedArmors.push_back(std::make_shared<ArmorSaveData>(key, type));
    if (const AssetData* catalogue = SaveServices::Assets()) {
        if (const ArmorData* data = catalogue->GetArmorData(key)) {
            // A level 2 armor raises its refinery type to tier 2, and the event follows only if
            // the tier was lower.
            if (RaiseTierTo(data->refineryType, data->level)) Raise(EventManager::Events().RefreshArmors(), type);
        }
    }
    if (equip) EquipArmor(key, type, false, false);
    if (save) {
        ::Save::GameData().Save();
        Save();
    }
}

void ItemSaveData::UnlockArmor(const ::ArmorData& armorData, bool equip, bool save) {
    UnlockArmor(armorData.key, armorData.type, equip, save);
}

void ItemSaveData::EquipArmor(const std::string& key, ArmorType type, bool unlock, bool save) {
    if (IsArmorEquipped(key)) return;
    // As with tools, the old piece of this type leaves the equipped list before the new one is
    // added.
    RemoveOfType(equippedArmors, type);
    equippedArmors.push_back(std::make_shared<ArmorSaveData>(key, type));
    if (unlock) UnlockArmor(key, type, false, false);
    if (save) Save();
}

void ItemSaveData::EquipArmor(const ::ArmorData& armorData, bool unlock, bool save) {
    EquipArmor(armorData.key, armorData.type, unlock, save);
}

void ItemSaveData::ClearEquippedArmors() { equippedArmors.clear(); }
void ItemSaveData::ClearUnlockedArmors() { unlockedArmors.clear(); }
void ItemSaveData::ClearArmors() {
    ClearEquippedArmors();
    ClearUnlockedArmors();
}

// The record's own slots.

void ItemSaveData::Save() {
    // The stamp replaces the loaded version, so the migration has to parse that version before
    // anything saves.
    saveVersion = ::Save::ITEM_SAVE_DATA_VERSION;
    SaveData::Save();
}

void ItemSaveData::Load() {
    // The migration's changes to both files are made in memory and each file is written once.
    SaveFile::Batch batch;
    SaveData::Load();
    // Fetched after the base load, which has put a new record into the slot.
    ItemSaveData& items = ::Save::ItemData();
    try {
        items.ProcessSaveVersion();
    } catch (const std::invalid_argument& e) {
        // A version that cannot be read makes the file invalid like any other damage.
        items.RejectFile(items.savePath, e.what());
    }
}

void ItemSaveData::Reset() {
    ::Save::SetItemData(ItemSaveData());
    ::Save::ItemData().Save();
}

void ItemSaveData::ApplyParsed(const engine::JsonReadResult& parsed, const engine::Json& document) {
    // Filled apart from the slot, so a failed read leaves a default record there and not a partly
    // read one.
    ItemSaveData record;
    if (!ReadParsed(parsed, document, record)) {
        ::Save::SetItemData(ItemSaveData());
        throw std::runtime_error("Unable to read ItemSaveData json");
    }
    ::Save::SetItemData(std::move(record));
}

void ItemSaveData::ProcessSaveVersion() {
    ItemSaveData& items = ::Save::ItemData();
    if (items.saveVersion == ::Save::ITEM_SAVE_DATA_VERSION) return;
    // Computed in memory; each file is written once at the end.
    SaveFile::Batch batch;
    // Remembered before "0" is filled in. A file without a version skips the whole migration and
    // is only stamped, whereas "1.1.0" is reset and "1.5.0" only has its tiers aligned.
    const bool versionMissing = items.saveVersion.empty();
    if (versionMissing) items.saveVersion = "0";
    const std::vector<int> version = ParseSaveVersion(items.saveVersion);
    if (!versionMissing) {
        if (VersionSmallerThan("1.2.0", version)) {
            // Asked for before Reset, because Reset saves and the copy has to show the old
            // content.
            SaveFile::KeepBeforeNextWrite(items.savePath, SaveFile::BEFORE_MIGRATION);
            items.Reset();
            // The lists are empty after the reset, so neither call meets the early return for a
            // known key. Only the second call saves, which covers both tools.
            items.UnlockTool("Axe3", ToolType::Axe, true, false);
            items.UnlockTool("Pickaxe3", ToolType::Pickaxe, true, true);
        }
        // Runs after the two tools are added, so they are aligned as well.
        items.AlignToolTiers();
        // The tiers go to disk before the item file that says it has been migrated.
        ::Save::GameData().Save();
    }
    // Stamps the record in every case that gets this far, so the migration is not repeated on the
    // next load.
    items.Save();
}

void ItemSaveData::DropChangesBeforeLoad() { ::Save::SetItemData(ItemSaveData()); }

void ItemSaveData::AlignToolTiers() {
    const AssetData* catalogue = SaveServices::Assets();
    // Without the catalogue the tools' levels are unknown, so the tiers are left as they are.
    if (!catalogue) return;
    // Per tool type, in the order the types are first met from the last unlocked tool back: the
    // first tool met, replaced only by one of a strictly higher level.
    std::vector<const ToolData*> kept;
    for (auto it = unlockedTools.rbegin(); it != unlockedTools.rend(); ++it) {
        const ToolData* data = *it ? catalogue->GetToolData((*it)->key) : nullptr;
        if (!data) continue;
        // Tools are grouped by the catalogue's type, not the type saved in the record.
        const auto same = std::find_if(kept.begin(), kept.end(), [&](const ToolData* k) { return k->type == data->type; });
        if (same == kept.end())
            kept.push_back(data);
        else if (data->level > (*same)->level)
            *same = data;
    }
    // A second loop is needed because UnlockTool adds to unlockedTools, which would invalidate the
    // iterators of the first. The kept pointers refer to catalogue data and not to that list.
    for (const ToolData* data : kept) {
        // Take an axe of level 3, so the value is 3. Tier 2 is raised to 3, tiers 3 and 4 are left
        // alone, and tier 5 is more than one ahead, so the catalogue's axe for 4 is unlocked and
        // equipped. A level 3 sword has the value 4, which moves each of these limits up by one.
        const int value = data->level + SwordBonus(data->type);
        const int tier = ::Save::GameData().GetRefineryTierSaveData(data->refineryType)->TierCurrent();
        if (tier < value) {
            ::Save::GameData().SetRefineryTier(data->refineryType, value);
            Raise(EventManager::Events().RefreshTools(), data->type);
        } else if (static_cast<long long>(value) < static_cast<long long>(tier) - 1) {
            // The catalogue may have no such tool, and then nothing changes. If the tool is
            // already unlocked, UnlockTool returns without equipping it.
            if (const ToolData* lower = catalogue->GetToolData(data->type, tier - 1)) UnlockTool(*lower, true, true);
        }
    }
}

std::string ItemSaveData::ToText() const { return engine::ToJson(*this); }

int ItemSaveData::WriteRank() const { return SaveFile::RANK_ITEMS; }

FieldCheck ItemSaveData::CheckFieldsIn(const engine::Json& document) const { return CheckFields<ItemSaveData>(document); }
