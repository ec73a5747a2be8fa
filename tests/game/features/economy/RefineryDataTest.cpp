/*
 * Checks how a RefineryData turns tier lists into products, prices, ad products and reward
 * multipliers. The fixture registers a few resources and products and boots the catalogues; a test
 * then calls Setup, with remote tiers or without, and reads the result back through getters that
 * take a tier index. Setup has to run again after tiers or authored fields change, since the
 * getters answer from what it prepared. A log capture checks the warnings for bad remote data, and
 * the ad placement test needs no catalogue because the placement follows from the type alone.
 */
#include "features/economy/RefineryData.h"

#include "engine/core/Debug.h"
#include "game/CatalogueFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::LogCapture;
using engine::LogType;

// Builds one remote tier in the shape the tables below can write with braces. The price and the ad
// entry are taken by value and moved in. An ad entry with an empty key and amount 0 stands for no
// ad product.
RemoteRefineryTier Tier(const char* product, int amount, std::vector<TierResource> price, TierResource ad, float ssm) {
    RemoteRefineryTier tier;
    tier.pk = product;
    tier.c = amount;
    tier.r = std::move(price);
    tier.ad = std::move(ad);
    tier.ssm = ssm;
    return tier;
}

class RefineryDataTest : public ::testing::Test {
protected:
    // The entries are registered before Boot, so that the keys in the remote tiers can be found.
    // Plank is a product key here and its resource has the different key PlankR, so mixing up the
    // two lookups would show.
    RefineryDataTest() {
        wood = &catalogues.Resource("Wood", ResourceType::Wood);
        plankResource = &catalogues.Resource("PlankR", ResourceType::Plank);
        plank = &catalogues.Product("Plank", plankResource);
        coin = &catalogues.Product("Coin");
        saw = &catalogues.Refinery("Saw", RefineryType::Wood);
        catalogues.Boot("Planet1");
    }

    qv::test::Catalogues catalogues;
    ResourceData* wood = nullptr;
    ResourceData* plankResource = nullptr;
    ProductData* plank = nullptr;
    ProductData* coin = nullptr;
    RefineryData* saw = nullptr;
};

TEST_F(RefineryDataTest, RemoteTiersGiveProductsPricesAdProductsAndMultipliers) {
    const std::vector<RemoteRefineryTier> tiers{
        Tier("Plank", 2, {{"Wood", 5}}, {"Coin", 3}, 0.6f),
        Tier("Plank", 3, {{"Wood", 8}, {"Wood", 1}}, {"", 0}, 0),
        Tier("Coin", 1, {}, {"Plank", 9}, 0.7f),
    };
    saw->Setup(&tiers, catalogues.levelAssets);

    const std::vector<ProductInfo>* products = saw->GetProducts(1);
    ASSERT_NE(products, nullptr);
    ASSERT_EQ(products->size(), 1u);
    EXPECT_EQ((*products)[0].productData.Get(), plank);
    EXPECT_EQ((*products)[0].amount, 3);
    EXPECT_EQ(saw->GetProducts(2)->at(0).productData.Get(), coin);
    EXPECT_EQ(saw->GetProducts(7)->at(0).productData.Get(), coin);  // past the end: the last tier
    // An index below 0 is clamped to the first tier, whose amount is 2, just as 7 is clamped to
    // the last.
    EXPECT_EQ(saw->GetProducts(-1)->at(0).amount, 2);

    const std::vector<ResourceCollection>* price = saw->GetRequirements(1);
    ASSERT_NE(price, nullptr);
    ASSERT_EQ(price->size(), 1u);
    // Both wood entries of tier 1 stay separate, 8 and 1, and are not merged into 9. They belong
    // to one collection, so together they form one price and not two alternatives.
    ASSERT_EQ((*price)[0].resources.size(), 2u);
    EXPECT_EQ((*price)[0].resources[0].resourceData.Get(), wood);
    EXPECT_EQ((*price)[0].resources[0].amount, 8);

    // The ad products end at tier 1 (empty key, amount 0) although tier 2 has one.
    EXPECT_EQ(saw->RefineryTiers().ProductTiersForAd().size(), 1u);
    // One ad tier is left, so index 5 is clamped to tier 0 and gives its coins.
    EXPECT_EQ(saw->GetProductsForAd(5)->at(0).productData.Get(), coin);
    // The multipliers end at the first that is not above 0: [0.6, 0, 0.7] gives [0.6].
    EXPECT_EQ(saw->RefineryTiers().MissingResourceMultiplierForAd(), std::vector<float>{0.6f});
    EXPECT_FLOAT_EQ(saw->GetMissingResourceMultiplierForAd(0), 0.6f);
    EXPECT_FLOAT_EQ(saw->GetMissingResourceMultiplierForAd(3), 0.6f);
}

TEST_F(RefineryDataTest, WithoutRemoteTiersTheAuthoredOnesAreInForce) {
    Products authored;
    authored.products.emplace_back(coin, 4);
    saw->productTiers = {authored};
    // -1 is not above 0, so the list yields no usable multiplier and the getter falls back to 0.5.
    saw->missingResourceMultiplierForAd = {-1};
    // A null pointer and an empty list mean the same thing: nothing came from remote. Running both
    // on one object also shows that Setup can be repeated with the same outcome.
    for (const bool emptyList : {false, true}) {
        const std::vector<RemoteRefineryTier> none;
        saw->Setup(emptyList ? &none : nullptr, catalogues.levelAssets);
        ASSERT_NE(saw->GetProducts(0), nullptr);
        EXPECT_EQ(saw->GetProducts(3)->at(0).amount, 4);
        // Null means that there are no tiers for this at all. A tier that exists but lost its
        // entries gives an empty list instead, as the next test shows.
        EXPECT_EQ(saw->GetProductsForAd(0), nullptr);  // no tiers: none
        EXPECT_EQ(saw->GetRequirements(0), nullptr);
        EXPECT_FLOAT_EQ(saw->GetMissingResourceMultiplierForAd(0), 0.5f);  // not above 0
    }
    saw->missingResourceMultiplierForAd.clear();
    saw->Setup(nullptr, catalogues.levelAssets);
    EXPECT_FLOAT_EQ(saw->GetMissingResourceMultiplierForAd(0), 0.5f);  // none at all
}

TEST_F(RefineryDataTest, UnknownKeysAreSkippedAndNegativeAmountsReadAsZero) {
    // Tier 0 mixes unknown keys (Nails, Iron, Gold) with a known one that has a negative amount.
    // Tier 1 has a known product with a negative amount.
    const std::vector<RemoteRefineryTier> tiers{
        Tier("Nails", 2, {{"Iron", 5}, {"Wood", -4}}, {"Gold", 1}, 1),
        Tier("Plank", -2, {}, {"", 0}, 1),
    };
    // The capture must exist before Setup, because the warnings are written during that call.
    LogCapture log;
    saw->Setup(&tiers, catalogues.levelAssets);
    // The tier keeps its place although its only product was dropped. Otherwise tier 1 would move
    // to index 0 and players would get the wrong tier's goods.
    EXPECT_TRUE(saw->GetProducts(0)->empty());  // no entry without product data
    EXPECT_EQ(saw->GetProducts(1)->at(0).amount, 0);
    // Iron is removed, while wood stays in the price with its -4 turned into 0.
    ASSERT_EQ(saw->GetRequirements(0)->at(0).resources.size(), 1u);
    EXPECT_EQ(saw->GetRequirements(0)->at(0).resources[0].resourceData.Get(), wood);
    EXPECT_EQ(saw->GetRequirements(0)->at(0).resources[0].amount, 0);
    EXPECT_TRUE(saw->GetProductsForAd(0)->empty());
    EXPECT_TRUE(log.Contains("product key Nails names no product; skipped", LogType::Warning));
    EXPECT_TRUE(log.Contains("resource key Iron names no resource; skipped", LogType::Warning));
    EXPECT_TRUE(log.Contains("ad product key Gold names no product; skipped", LogType::Warning));
    EXPECT_TRUE(log.Contains("has the negative amount -4; 0 is used", LogType::Warning));
    EXPECT_TRUE(log.Contains("has the negative amount -2; 0 is used", LogType::Warning));
}

TEST(RefineryDataPlacementTest, EachTypeHasItsRewardedPlacement) {
    // None and a number outside the enum, here 42, both give an empty placement, so a type without
    // an entry is not mistaken for another one.
    const std::pair<RefineryType, const char*> table[] = {
        {RefineryType::None, ""},
        {RefineryType::Wood, "ad_rewarded_resources_wood_refinery"},
        {RefineryType::Rock, "ad_rewarded_resources_rock_refinery"},
        {RefineryType::Axe, "ad_rewarded_resources_axe_refinery"},
        {RefineryType::Pickaxe, "ad_rewarded_resources_pickaxe_refinery"},
        {RefineryType::Sword, "ad_rewarded_resources_sword_refinery"},
        {RefineryType::Trader, "ad_rewarded_resources_trader"},
        {RefineryType::Tailor, "ad_rewarded_resources_tailor"},
        {RefineryType::Wool, "ad_rewarded_resources_wool_refinery"},
        {RefineryType::Raft, "ad_rewarded_resources_raft"},
        {static_cast<RefineryType>(42), ""},
    };
    RefineryData refinery;
    for (const auto& [type, placement] : table) {
        refinery.refineryType = type;
        EXPECT_EQ(refinery.GetRefineryAdsPlacement(), placement) << static_cast<int>(type);
    }
}

}  // namespace
