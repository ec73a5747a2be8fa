/*
 * Turns remote or authored tiers into one set of lists and answers tier lookups from it. Setup
 * replaces refineryTiers in one assignment, and the getters read it through AtClampedTier, so a
 * tier beyond the end gives the last entry and an empty list gives null. CurrentTier takes the
 * tier from the save, and the header's "Current" helpers pass it to the same getters. Until Setup
 * has run the lists are empty, so product and price lookups return null.
 */
#include "features/economy/RefineryData.h"

#include "engine/assets/TypeRegistry.h"

#include "core/save/ItemSaveDataCrafters.h"
#include "core/save/Save.h"

#include "core/assets/LevelAssetsData.h"
#include "engine/core/Debug.h"

#include <algorithm>
#include <optional>

namespace {

// The pointer goes into the vector itself, so it is good only until Setup replaces the tiers. With
// three tiers, tier 7 gives index 2 and tier -1 gives index 0.
template <class T>
const T* AtClampedTier(const std::vector<T>& tiers, int tier) {
    if (tiers.empty()) return nullptr;
    const int last = static_cast<int>(tiers.size()) - 1;
    return &tiers[static_cast<std::size_t>(std::clamp(tier, 0, last))];
}

// A remote amount below 0 would turn a price into a gain: it is read as 0.
int CheckedAmount(int amount, const std::string& refinery, std::string_view what) {
    if (amount >= 0) return amount;
    engine::Debug::LogWarningFormat("Remote refinery {0}: {1} has the negative amount {2}; 0 is used", refinery, what,
                                    amount);
    return 0;
}

}  // namespace

// Remote tiers replace all four lists together. Nothing authored is mixed in, so remote tiers
// without ad products leave the ad list empty.
void RefineryData::Setup(const std::vector<RemoteRefineryTier>* remoteTiers, const LevelAssetsData& catalogue) {
    if (!remoteTiers || remoteTiers->empty()) {
        refineryTiers = ::RefineryTiers(productTiers, productTiersForAd, requirementTiers, missingResourceMultiplierForAd);
        return;
    }
    std::vector<::Products> products;
    std::vector<ResourceCollections> requirements;
    products.reserve(remoteTiers->size());
    requirements.reserve(remoteTiers->size());
    for (const RemoteRefineryTier& tier : *remoteTiers) {
        ::Products tierProducts;
        if (ProductData* product = catalogue.GetProductData(tier.pk))
            tierProducts.products.emplace_back(product, CheckedAmount(tier.c, key, "a tier's product"));
        else
            engine::Debug::LogWarningFormat("Remote refinery {0}: product key {1} names no product; skipped", key, tier.pk);
        // Pushed even when the key named no product, so that index i stays remote tier i and lines
        // up with the price pushed for the same tier.
        products.push_back(std::move(tierProducts));

        ResourceCollection price;
        price.resources.reserve(tier.r.size());
        for (const TierResource& entry : tier.r) {
            if (ResourceData* resource = catalogue.GetResourceData(entry.k))
                price.resources.emplace_back(resource, CheckedAmount(entry.c, key, "a price entry"));
            else
                engine::Debug::LogWarningFormat("Remote refinery {0}: resource key {1} names no resource; skipped", key,
                                                entry.k);
        }
        ResourceCollections sets;
        // A remote tier has exactly one price set, where an authored tier can list alternatives.
        sets.resourceCollections.push_back(std::move(price));
        requirements.push_back(std::move(sets));
    }

    std::vector<::Products> adProducts;
    for (const RemoteRefineryTier& tier : *remoteTiers) {
        // The ad list ends at the first tier with neither a key nor an amount, and lookups past it
        // clamp to its last entry. With ads on tiers 0 and 1 only, tier 2 gets tier 1's ad
        // product; an entry after a gap is not read.
        if (tier.ad.k.empty() && tier.ad.c <= 0) break;
        ::Products tierProducts;
        if (ProductData* product = catalogue.GetProductData(tier.ad.k))
            tierProducts.products.emplace_back(product, CheckedAmount(tier.ad.c, key, "an ad product"));
        else
            engine::Debug::LogWarningFormat("Remote refinery {0}: ad product key {1} names no product; skipped", key,
                                            tier.ad.k);
        adProducts.push_back(std::move(tierProducts));
    }

    std::vector<float> multipliers;
    for (const RemoteRefineryTier& tier : *remoteTiers) {
        // The negated test makes NaN end the list too, as zero and negative shares do.
        if (!(tier.ssm > 0)) break;
        multipliers.push_back(tier.ssm);
    }

    refineryTiers =
        ::RefineryTiers(std::move(products), std::move(adProducts), std::move(requirements), std::move(multipliers));
}

const std::vector<ProductInfo>* RefineryData::GetProducts(int tier) const {
    const ::Products* products = AtClampedTier(refineryTiers.productTiers, tier);
    return products ? &products->products : nullptr;
}

const std::vector<ProductInfo>* RefineryData::GetProductsForAd(int tier) const {
    const ::Products* products = AtClampedTier(refineryTiers.productTiersForAd, tier);
    return products ? &products->products : nullptr;
}

const std::vector<ResourceCollection>* RefineryData::GetRequirements(int tier) const {
    const ResourceCollections* sets = AtClampedTier(refineryTiers.requirementTiers, tier);
    return sets ? &sets->resourceCollections : nullptr;
}

float RefineryData::GetMissingResourceMultiplierForAd(int tier) const {
    const float* multiplier = AtClampedTier(refineryTiers.missingResourceMultiplierForAd, tier);
    // Covers an empty list as well as an authored share of 0 or less, so callers get a positive
    // factor.
    return multiplier && *multiplier > 0 ? *multiplier : DEFAULT_MISSING_RESOURCE_MULTIPLIER;
}

std::string_view RefineryData::GetRefineryAdsPlacement() const {
    switch (refineryType) {
        case ::RefineryType::Wood:
            return "ad_rewarded_resources_wood_refinery";
        case ::RefineryType::Rock:
            return "ad_rewarded_resources_rock_refinery";
        case ::RefineryType::Axe:
            return "ad_rewarded_resources_axe_refinery";
        case ::RefineryType::Pickaxe:
            return "ad_rewarded_resources_pickaxe_refinery";
        case ::RefineryType::Sword:
            return "ad_rewarded_resources_sword_refinery";
        case ::RefineryType::Trader:
            return "ad_rewarded_resources_trader";
        case ::RefineryType::Tailor:
            return "ad_rewarded_resources_tailor";
        case ::RefineryType::Wool:
            return "ad_rewarded_resources_wool_refinery";
        case ::RefineryType::Raft:
            return "ad_rewarded_resources_raft";
        case ::RefineryType::None:
            break;
    }
    return {};
}

// The saved counter is read first even for a crafter, whose answer may then come from the pieces
// held. The result can lie past the last tier: the lookups clamp it, and RefineryUI compares it
// with its own limit.
int RefineryData::CurrentTier() const {
    const int counted = Save::GameData().GetRefineryTierSaveData(refineryType)->TierCurrent();
    // A crafter without a queue delivers each piece at its order, so the pieces held tell which
    // one it offers next; its counter also moves when a found piece is unlocked, and runs ahead
    // where a piece raised it before its order did.
    if (!refiningQueue)
        if (const std::optional<int> tier = CrafterTier(Save::ItemData(), *this)) return *tier;
    return counted;
}

QV_TYPE_FIELDS(RefineryData)
