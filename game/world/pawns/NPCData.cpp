/*
 * Chooses which loot an NPC kind drops, either its authored list or one parsed from remote text.
 * SetLoot overwrites the loot in force, which readers get through LootDrops; the authored list
 * itself stays untouched, so a later call with null brings it back. Parsing resolves product keys
 * against the catalogue and tolerates bad entries one by one instead of rejecting the whole list.
 */
#include "world/pawns/NPCData.h"

#include "engine/assets/TypeRegistry.h"

#include "core/assets/LevelAssetsData.h"
#include "core/remote/RemoteTextFormats.h"
#include "engine/core/Debug.h"

constexpr auto NPCData::Fields() {
    return std::tuple_cat(PawnData::Fields(), engine::FieldList(engine::Field("behaviourData", &NPCData::behaviourData),
                                                               engine::Field("lootDrops", &NPCData::lootDrops)));
}

// Only null falls back to the authored loot. A record whose list is empty still replaces it, with
// no alternatives at all.
void NPCData::SetLoot(const LootDropRemoteData* lootDropRemoteData, const LevelAssetsData& catalogue) {
    lootDropsInForce = lootDropRemoteData ? ParseLootDrops(lootDropRemoteData->l, catalogue, pawnName) : lootDrops;
}

Optional<std::vector<Products>> NPCData::ParseLootDrops(const std::vector<std::string>& lootDrops,
                                                       const LevelAssetsData& catalogue, const std::string& pawnName) {
    std::vector<Products> alternatives;
    alternatives.reserve(lootDrops.size());
    for (const std::string& text : lootDrops) {
        Products alternative;
        for (const RemoteTextFormats::AmountEntry& entry : RemoteTextFormats::ParseAmountList(text)) {
            // An entry with neither amount nor key is skipped silently; the warning is kept for
            // entries that name something.
            if (!entry.hasAmount) {
                if (!entry.key.empty())
                    engine::Debug::LogWarningFormat("Remote loot of {0}: entry {1} has no amount; skipped", pawnName,
                                                    entry.key);
                continue;
            }
            ProductData* product = catalogue.GetProductData(entry.key);
            if (!product) {
                engine::Debug::LogWarningFormat("Remote loot of {0}: product key {1} names no product; skipped", pawnName,
                                                entry.key);
                continue;
            }
            int amount = entry.amount;
            if (!entry.amountIsNumber) {
                engine::Debug::LogWarningFormat("Remote loot of {0}: the amount of {1} is not a number; 0 is used",
                                                pawnName, entry.key);
            } else if (amount < 0) {
                engine::Debug::LogWarningFormat("Remote loot of {0}: the amount of {1} is negative; 0 is used", pawnName,
                                                entry.key);
                amount = 0;
            }
            alternative.products.emplace_back(product, amount);
        }
        // Pushed even when each of its entries was skipped, so the result keeps one alternative
        // per text: three texts, one naming only unknown keys, give three alternatives, one of
        // them empty.
        alternatives.push_back(std::move(alternative));
    }
    return Optional<std::vector<Products>>(std::move(alternatives), true);
}

QV_TYPE_FIELDS(NPCData)
