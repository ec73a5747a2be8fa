/*
 * Holds four lists that share the tier number as their index but need not be equally long, so each
 * has to be bounded by its own size.
 */
#pragma once
// A refinery's tiers in force: products, rewarded-ad products, price sets and smart-reward
// multipliers, each indexed by tier.

#include "core/assets/Products.h"
#include "features/economy/ResourceCollections.h"

#include <vector>

struct RefineryTiers {
    std::vector<::Products> productTiers;
    std::vector<::Products> productTiersForAd;
    std::vector<ResourceCollections> requirementTiers;
    std::vector<float> missingResourceMultiplierForAd;

    // Starts with empty lists, for which RefineryData's product and price lookups return null.
    RefineryTiers() = default;
    // Takes the lists by value and moves them in: RefineryData::Setup passes its authored lists as
    // copies, so they survive for a later call, and gives up its remote ones with std::move.
    RefineryTiers(std::vector<::Products> productTiers, std::vector<::Products> productTiersForAd,
                  std::vector<ResourceCollections> requirementTiers, std::vector<float> missingResourceMultiplierForAd)
        : productTiers(std::move(productTiers)),
          productTiersForAd(std::move(productTiersForAd)),
          requirementTiers(std::move(requirementTiers)),
          missingResourceMultiplierForAd(std::move(missingResourceMultiplierForAd)) {}

    const std::vector<::Products>& ProductTiers() const { return productTiers; }
    const std::vector<::Products>& ProductTiersForAd() const { return productTiersForAd; }
    const std::vector<ResourceCollections>& RequirementTiers() const { return requirementTiers; }
    const std::vector<float>& MissingResourceMultiplierForAd() const { return missingResourceMultiplierForAd; }
};
