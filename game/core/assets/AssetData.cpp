/*
 * Builds the key tables of the catalogue and joins remote stats to tools and armor by key.
 * Initialize fills a table, parses the matching stats document and indexes its entries; Setup
 * later uses those indexes to hand stats to the pieces, so it relies on Initialize having run.
 * Lookups by key go through the tables, while lookups by type and level scan the authored lists.
 */
#include "core/assets/AssetData.h"

#include "engine/assets/TypeRegistry.h"
#include "world/pawns/PawnData.h"

#include "core/assets/CatalogueTable.h"
#include "core/remote/RemoteDocument.h"
#include "core/remote/RemoteDocumentOverrides.h"
#include "core/remote/RemoteGameConfig.h"
#include "core/remote/RemoteTextFormats.h"

// The return type is deduced from this body, so the definition has to stand above any code that
// uses the list.
constexpr auto AssetData::LayerMasks::Fields() {
    using engine::Field;
    using L = LayerMasks;
    return engine::FieldList(
        Field("gib", &L::gib), Field("interactable", &L::interactable), Field("attackable", &L::attackable),
        Field("pawn", &L::pawn), Field("ground", &L::ground), Field("mountableFloor", &L::mountableFloor),
        Field("lava", &L::lava), Field("poison", &L::poison), Field("land", &L::land), Field("water", &L::water),
        Field("hill", &L::hill), Field("cave", &L::cave), Field("mountain", &L::mountain),
        Field("mountainTop", &L::mountainTop), Field("death", &L::death), Field("swamp", &L::swamp),
        Field("dungeon", &L::dungeon), Field("vehicle", &L::vehicle), Field("underwater", &L::underwater));
}

// Ties record names to members. The two need not look alike to a caller: the accessor
// WorldInfoPopupPrefab, for one, reads the field listed as worldInfoPrefab.
constexpr auto AssetData::Fields() {
    using engine::Field;
    using A = AssetData;
    return engine::FieldList(
        Field("defaultEnvironmentKey", &A::defaultEnvironmentKey), Field("defaultTexture", &A::defaultTexture),
        Field("playerPrefab", &A::playerPrefab), Field("moneyPrefab", &A::moneyPrefab),
        Field("worldInfoPrefab", &A::worldInfoPrefab), Field("worldInfoIconPopupPrefab", &A::worldInfoIconPopupPrefab),
        Field("playerData", &A::playerData), Field("biomes", &A::biomes), Field("layers", &A::layers), Field("tools", &A::tools),
        Field("armors", &A::armors), Field("environments", &A::environments),
        Field("constructionResourceCurve", &A::constructionResourceCurve));
}

namespace {

// Shared by the tool and armor lookups. With levels 1, 3 and 5 of one type, a request for level 4
// returns the level 3 item, and a request for level 0 returns null.
template <class Data, class Type>
Data* BestAtOrBelow(const std::vector<engine::Ref<Data>>& items, Type type, int level) {
    Data* best = nullptr;
    for (const engine::Ref<Data>& item : items) {
        Data* data = item.Get();
        // Empty slots in the authored list are passed over here, so a null reference cannot end
        // the scan.
        if (!data || data->type != type || data->level > level) continue;
        // The strict comparison keeps the earlier item when two share a level.
        if (!best || data->level > best->level) best = data;
    }
    return best;
}

}  // namespace

void AssetData::Initialize(const RemoteGameConfig& remote, const RemoteDocumentOverrides& overrides) {
    FillCatalogueTable(toolHash, tools, [](const ToolData& tool) -> const std::string& { return tool.key; }, "Tools");
    // The parsed document is kept in a member, which the index below is built from and
    // RemoteToolStatsDocument exposes.
    remoteToolStats =
        RemoteDocument::Parse<RemoteToolStats>(RemoteDocument::Text(overrides.toolStatsJSON, remote.remoteToolStatsData),
                                               "remoteToolStatsData")
            .root;
    toolStatsIndex = RemoteEntryIndex<RemoteToolStatsData>(
        remoteToolStats.remoteToolStatsData, [](const RemoteToolStatsData& entry) -> const std::string& { return entry.k; },
        "remoteToolStatsData");
    // Checks the document's keys against toolHash, so the tool table must already be filled;
    // against an empty table even valid keys would be reported.
    toolStatsIndex.WarnUnknown([this](const std::string& key) { return toolHash.contains(key); }, "remoteToolStatsData",
                               "tool");

    // Armor goes through the same steps in the same order: table, document, index, then the check
    // against the table.
    FillCatalogueTable(armorHash, armors, [](const ArmorData& armor) -> const std::string& { return armor.key; },
                       "Armors");
    remoteArmorStats = RemoteDocument::Parse<RemoteArmorStats>(
                           RemoteDocument::Text(overrides.armorStatsJSON, remote.remoteArmorStatsData), "remoteArmorStatsData")
                           .root;
    armorStatsIndex = RemoteEntryIndex<RemoteArmorStatsData>(
        remoteArmorStats.remoteArmorStatsData,
        [](const RemoteArmorStatsData& entry) -> const std::string& { return entry.k; }, "remoteArmorStatsData");
    armorStatsIndex.WarnUnknown([this](const std::string& key) { return armorHash.contains(key); },
                                "remoteArmorStatsData", "armor");

    // Environments have no stats document here, so the table is all they need.
    FillCatalogueTable(environmentHash, environments,
                       [](const EnvironmentData& environment) -> const std::string& { return environment.key; },
                       "Environments");
}

void AssetData::Setup() {
    for (const engine::Ref<ToolData>& tool : tools) {
        if (!tool) continue;
        const RemoteToolStatsData* entry = toolStatsIndex.Find(tool->key);
        // Setup is called even without an entry, with null, so a tool is also told when the
        // document holds nothing for it.
        tool->Setup(entry ? entry->ToolStats() : nullptr);
    }
    for (const engine::Ref<ArmorData>& armor : armors) {
        if (!armor) continue;
        const RemoteArmorStatsData* entry = armorStatsIndex.Find(armor->key);
        armor->Setup(entry ? entry->ArmorStats() : nullptr);
    }
}

ToolData* AssetData::GetToolData(std::string_view key) const { return FindInCatalogueTable(toolHash, key); }

// Walks the whole tool list on each call, unlike the lookup by key.
ToolData* AssetData::GetToolData(ToolType type, int level) const { return BestAtOrBelow(tools, type, level); }

std::vector<engine::Ref<ToolData>> AssetData::GetToolsDataFromString(std::string_view toolsString) const {
    std::vector<engine::Ref<ToolData>> found;
    // For "axe;nope;axe", where only axe names a tool, the result holds axe twice and one warning
    // is logged for nope. An empty part that finds no tool, as between two separators, is passed
    // over without a warning.
    for (std::string_view part : RemoteTextFormats::Split(toolsString, ';')) {
        if (ToolData* tool = GetToolData(part))
            found.emplace_back(tool);
        else if (!part.empty())
            engine::Debug::LogWarningFormat("Tool key {0} names no tool; skipped", part);
    }
    return found;
}

ArmorData* AssetData::GetArmorData(std::string_view key) const { return FindInCatalogueTable(armorHash, key); }

ArmorData* AssetData::GetArmorData(ArmorType type, int level) const { return BestAtOrBelow(armors, type, level); }

// An unknown key gives null; there is no fallback to defaultEnvironmentKey here, so a caller that
// wants the default has to ask for it.
EnvironmentData* AssetData::GetEnvironment(std::string_view key) const {
    return FindInCatalogueTable(environmentHash, key);
}

QV_TYPE_FIELDS(AssetData)
