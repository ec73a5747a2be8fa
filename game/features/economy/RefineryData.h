#pragma once
// The catalogue entry of one refinery kind (an authored data asset): what it makes, how it
// refines, and its tiers. `Setup` builds the tiers in force from the remote refineries document,
// or takes the authored ones when the document has none for this refinery. Tier lookups clamp the
// tier into the tiers there are.

#include "core/assets/Products.h"
#include "core/remote/RefineryRemotes.h"
#include "engine/assets/DataAsset.h"
#include "engine/io/RecordField.h"
#include "features/economy/ArmorType.h"
#include "features/economy/RefineryTiers.h"
#include "features/economy/RefineryType.h"
#include "features/economy/ResourceCollection.h"
#include "features/economy/ResourceCollections.h"
#include "features/economy/ToolType.h"

#include <string>
#include <string_view>
#include <vector>

class LevelAssetsData;

class RefineryData : public engine::DataAsset {
public:
    // Authored.
    std::string key;
    ::RefineryType refineryType = ::RefineryType::None;
    ::ToolType toolType = ::ToolType::None;
    std::vector<ArmorType> armorTypes;
    bool refiningQueue = true;
    float refiningDuration = 2;  // seconds per queued unit for offline refining
    bool refiningDisablesButtons = false;
    bool limitMaxProductsReached = false;
    std::vector<::Products> productTiers;  // fallback tiers
    std::vector<::Products> productTiersForAd;
    std::vector<ResourceCollections> requirementTiers;
    bool canUseSmartRewardLogic = false;
    std::vector<float> missingResourceMultiplierForAd;

    // The smart-reward share used when a tier has none of its own.
    static constexpr float DEFAULT_MISSING_RESOURCE_MULTIPLIER = 0.5f;

    RefineryData() = default;

    const std::string& Key() const { return key; }
    ::RefineryType RefineryType() const { return refineryType; }
    ::ToolType ToolType() const { return toolType; }
    const std::vector<ArmorType>& ArmorTypes() const { return armorTypes; }
    bool RefiningQueue() const { return refiningQueue; }
    float RefiningDuration() const { return refiningDuration; }
    bool RefiningDisablesButtons() const { return refiningDisablesButtons; }
    bool LimitMaxProductsReached() const { return limitMaxProductsReached; }
    bool CanUseSmartRewardLogic() const { return canUseSmartRewardLogic; }
    const ::RefineryTiers& RefineryTiers() const { return refineryTiers; }

    // Builds the tiers in force: from the remote tiers when there are any (keys looked up in the
    // level catalogue), else the authored ones.
    void Setup(const std::vector<RemoteRefineryTier>* remoteRefineryTiers, const LevelAssetsData& catalogue);

    // The tier's products (the last tier's past the end); null when there are no tiers.
    const std::vector<ProductInfo>* GetProducts(int tier) const;
    const std::vector<ProductInfo>* GetProductsForAd(int tier) const;
    // The tier's price sets; null when there are no tiers.
    const std::vector<ResourceCollection>* GetRequirements(int tier) const;
    // The tier's multiplier when above 0; else, or without multipliers, 0.5.
    float GetMissingResourceMultiplierForAd(int tier) const;

    // The same at the tier in force: for a crafter (no queue, a tool or armor piece per tier) its
    // first piece the player does not hold; otherwise the refinery type's saved tier counter
    // (reading it makes the counter, tier 0, when missing).
    int CurrentTier() const;
    const std::vector<ProductInfo>* GetProductsCurrent() const { return GetProducts(CurrentTier()); }
    const std::vector<ProductInfo>* GetProductsForAdCurrent() const { return GetProductsForAd(CurrentTier()); }
    const std::vector<ResourceCollection>* GetRequirementsCurrent() const { return GetRequirements(CurrentTier()); }
    float GetMissingResourceMultiplierForAdCurrent() const { return GetMissingResourceMultiplierForAd(CurrentTier()); }

    // The rewarded-ad placement of the refinery's type; empty for None.
    std::string_view GetRefineryAdsPlacement() const;

    static constexpr auto Fields();  // listed in RefineryData.cpp
    using FieldsInSource = void;

private:
    ::RefineryTiers refineryTiers;
};
