/*
 * Joins the authored lists with remote tuning in two phases. The first fills a table by key from
 * each list, parses the matching remote document and indexes its entries by the same keys; remote
 * resource levels are merged into the resources at once, while the other documents stay in
 * members. The second walks the authored lists, finds each item's remote entry through the index
 * and hands it over, so it needs the first phase to have run. Lookups by key use the tables, and
 * lookups by type scan the lists.
 */
#include "core/assets/LevelAssetsData.h"

#include "engine/assets/TypeRegistry.h"

#include "core/assets/AssetData.h"
#include "core/assets/CatalogueTable.h"
#include "core/remote/RemoteDocument.h"
#include "core/remote/RemoteDocumentOverrides.h"
#include "core/remote/RemoteGameConfig.h"
#include "core/remote/RemoteResources.h"
#include "world/pawns/NPCData.h"

constexpr auto LevelAssetsData::Fields() {
    using engine::Field;
    using L = LevelAssetsData;
    // Lists just the four authored lists; the tables, documents and indexes are derived from them
    // and from remote text. The return type is deduced from this body, so code using the list has
    // to come after it.
    return engine::FieldList(Field("resources", &L::resources), Field("pawnsData", &L::pawnsData),
                             Field("products", &L::products), Field("refineries", &L::refineries));
}

namespace {

// One overload per remote record type lets IndexAgainst serve all four, though they keep their key
// in differently named members. A new record type needs an overload here.
const std::string& KeyOfEntry(const RemotePawnData& entry) { return entry.n; }
const std::string& KeyOfEntry(const LootDropRemoteData& entry) { return entry.n; }
const std::string& KeyOfEntry(const RemoteRefinery& entry) { return entry.k; }
const std::string& KeyOfEntry(const RemoteResourceLevels& entry) { return entry.k; }

// Indexes remote entries by key and checks those keys against a catalogue table. The table must be
// filled before the call, or every remote key would count as unknown.
template <class Entry, class Item>
RemoteEntryIndex<Entry> IndexAgainst(const std::vector<Entry>& entries, const StringTable<engine::Ref<Item>>& items,
                                     std::string_view source, std::string_view itemKind) {
    RemoteEntryIndex<Entry> index(entries, [](const Entry& entry) -> const std::string& { return KeyOfEntry(entry); },
                                  source);
    index.WarnUnknown([&](const std::string& key) { return items.contains(key); }, source, itemKind);
    return index;
}

}  // namespace

void LevelAssetsData::Initialize(const RemoteGameConfig& remote, const RemoteDocumentOverrides& overrides) {
    // The explicit return type makes the lambda hand back a reference; without it each key would
    // be returned as a copy. This table has to be filled before the merge below, which checks the
    // remote keys against it.
    FillCatalogueTable(resourceHash, resources, [](const ResourceData& r) -> const std::string& { return r.key; },
                       "Resources");
    MergeRemoteResources(RemoteDocument::Text(overrides.levelResourcesJSON, remote.remoteResources));

    remotePawnsData =
        RemoteDocument::Parse<RemotePawns>(RemoteDocument::Text(overrides.pawnsDataJson, remote.remotePawnsData),
                                           "remotePawnsData")
            .root;
    FillCatalogueTable(pawnsDataHash, pawnsData, [](const PawnData& p) -> const std::string& { return p.pawnName; },
                       "Pawns");
    pawnIndex = IndexAgainst(remotePawnsData.remotePawnsData, pawnsDataHash, "remotePawnsData", "pawn");

    remotePawnLootDrops = RemoteDocument::Parse<LoopDropRemotes>(
                              RemoteDocument::Text(overrides.pawnLootDropsJSON, remote.remotePawnLootDrops),
                              "remotePawnLootDrops")
                              .root;
    FillCatalogueTable(productDataHash, products, [](const ProductData& p) -> const std::string& { return p.key; },
                       "Products");
    // Loot entries are keyed by pawn name, not by product, so they are checked against the pawn
    // table filled above.
    lootIndex = IndexAgainst(remotePawnLootDrops.remotePawnLootDrops, pawnsDataHash, "remotePawnLootDrops", "pawn");

    remoteRefineries =
        RemoteDocument::Parse<RefineryRemotes>(RemoteDocument::Text(overrides.refineriesJSON, remote.remoteRefineries),
                                               "remoteRefineries")
            .root;
    FillCatalogueTable(refineryDataHash, refineries, [](const RefineryData& r) -> const std::string& { return r.key; },
                       "Refineries");
    refineryIndex = IndexAgainst(remoteRefineries.remoteRefineries, refineryDataHash, "remoteRefineries", "refinery");
}

void LevelAssetsData::MergeRemoteResources(const std::string& text) {
    const RemoteResources document = RemoteDocument::Parse<RemoteResources>(text, "remoteResources").root;
    const auto index = IndexAgainst(document.remoteResources, resourceHash, "remoteResources", "resource");
    // Walks the authored list and not the table, so a second resource with a repeated key still
    // receives the remote levels, although lookups by key return the first one.
    for (const engine::Ref<ResourceData>& resource : resources) {
        if (!resource) continue;
        const RemoteResourceLevels* entry = index.Find(resource->key);
        if (!entry) continue;
        // A level number already in the resource's table keeps its value. With remote levels 1, 2
        // and 2 on an empty table, the first two go in and the last is logged and dropped.
        for (const ResourceLevelData& level : entry->l)
            if (!resource->LevelData().try_emplace(level.l, level).second)
                engine::Debug::LogWarningFormat(
                    "Remote remoteResources: resource {0} lists level {1} more than once; the first entry is used",
                    resource->key, level.l);
    }
}

void LevelAssetsData::Setup(const std::string& levelKey, const AssetData& assets) {
    for (const engine::Ref<ResourceData>& resource : resources)
        if (resource) resource->Setup(levelKey);

    for (const engine::Ref<RefineryData>& refinery : refineries) {
        if (!refinery) continue;
        // A refinery without a remote entry is still set up, with null for its tiers. The test is
        // needed because a member's address must not be formed through a null entry.
        const RemoteRefinery* entry = refineryIndex.Find(refinery->key);
        refinery->Setup(entry ? &entry->t : nullptr, *this);
    }

    for (const engine::Ref<PawnData>& pawn : pawnsData) {
        if (!pawn) continue;
        pawn->Setup(pawnIndex.Find(pawn->pawnName), assets);
        // The list mixes plain pawns and NPCs, and just the NPCs take loot. This comes after the
        // pawn's own setup, and the loot entry may be null when the remote document has none for
        // that name.
        if (auto* npc = dynamic_cast<NPCData*>(pawn.Get())) npc->SetLoot(lootIndex.Find(pawn->pawnName), *this);
    }
}

// Depends on the table filled by Initialize; before that, every key gives null.
ResourceData* LevelAssetsData::GetResourceData(std::string_view key) const {
    return FindInCatalogueTable(resourceHash, key);
}

// Scans in authored order, so with two resources of one type the order of the list decides the
// result.
ResourceData* LevelAssetsData::GetResourceData(ResourceType type) const {
    for (const engine::Ref<ResourceData>& resource : resources)
        if (resource && resource->type == type) return resource.Get();
    return nullptr;
}

ProductData* LevelAssetsData::GetProductData(std::string_view key) const {
    return FindInCatalogueTable(productDataHash, key);
}

ProductData* LevelAssetsData::GetProductData(ResourceType resourceType) const {
    for (const engine::Ref<ProductData>& product : products) {
        if (!product) continue;
        // Null for a product that carries a tool, armor or mountable instead of a resource; such
        // products are passed over.
        const ResourceData* resource = product->ResourceData();
        if (resource && resource->type == resourceType) return product.Get();
    }
    return nullptr;
}

QV_TYPE_FIELDS(LevelAssetsData)
