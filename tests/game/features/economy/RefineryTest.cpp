// Refineries: orders booked when paid (price, queue and tier counter saved together), tiers
// clamped to the last, queued units coming out and saved, offline production from the saved ticks
// (never counting time from before an order), deliveries of resources and tools, and the panel's
// price in force, maximum and smart reward.
#include "EconomyWorld.h"

#include "core/remote/Remotes.h"

#include <gtest/gtest.h>

namespace economytest {
namespace {

// Each test drives the saw through its panel: UpdateProducts works out the price in force, Pay
// orders at that price, and the save helpers show what was booked.
class RefineryTest : public ::testing::Test, public EconomyWorld {
protected:
    void SetUp() override {
        BuildEconomy();
        // Tier 0: 5 wood for 2 planks; tier 1: 8 wood for 3 planks.
        saw->productTiers = {Products{{ProductInfo(plankProduct, 2)}}, Products{{ProductInfo(plankProduct, 3)}}};
        saw->requirementTiers = {Price({{wood, 5}}), Price({{wood, 8}})};
        // Two seconds per unit. The running and offline tests both count in this step, so 7
        // seconds give 3 whole units.
        saw->refiningDuration = 2;
        // Has to follow the authored fields above, since the getters use what Setup took from
        // them.
        saw->Setup(nullptr, catalogues.levelAssets);
    }
    void TearDown() override { ClearEconomy(); }

    // Each argument becomes one set. The entries inside a set are due together, while the two sets
    // are alternatives. An empty second list is left out, so Price({{wood, 5}}) has one set and
    // not an extra one that costs nothing.
    static ResourceCollections Price(std::vector<std::pair<ResourceData*, int>> entries, std::vector<std::pair<ResourceData*, int>> second = {}) {
        ResourceCollections sets;
        for (const auto* list : {&entries, &second}) {
            if (list->empty()) continue;
            ResourceCollection set;
            for (const auto& [data, amount] : *list) set.resources.emplace_back(engine::Ref<ResourceData>(data), amount);
            sets.resourceCollections.push_back(set);
        }
        return sets;
    }

    // The index selects the queue in the save, so Saw(2) starts with an empty queue of its own
    // beside Saw(1).
    Refinery* Saw(int elementIndex = 1) { return Start(MakeRefinery(saw, 20, elementIndex), planet.level); }

    // The tier counter is stored per refinery type, while the queue below is stored per element of
    // the current level. Refineries of one type therefore share their tier but not their orders.
    static int Tier(RefineryType type) { return Save::GameData().GetRefineryTierSaveData(type)->TierCurrent(); }
    static std::size_t Queue(int elementIndex) {
        return static_cast<std::size_t>(Save::GameData().CurrentLevelData()->GetRefinerySaveData(elementIndex)->QueuedUnits());
    }
    static void Give(ResourceType type, int amount) { Save::ItemData().AddResource(type, amount, true); }
    // Pays the price the panel worked out last, so UpdateProducts has to run first, and again
    // whenever the tier or the held amounts change. No player is passed, so the order does not
    // depend on one standing there.
    void Pay(Refinery* refinery, int orders) { refinery->Refine(nullptr, refinery->UI()->Requirements(), orders); }
};

TEST_F(RefineryTest, AnOrderIsBookedWhenPaidAndEveryOrderRaisesTheTierWhateverItsAmount) {
    Refinery* refinery = Saw();
    Give(ResourceType::Wood, 100);
    refinery->UI()->UpdateProducts();
    Pay(refinery, 3);
    // Saved at once: price, three queued units and the tier, before any object arrives.
    ReloadSaves();
    // Three orders at 5 wood each: 100 - 15 = 85.
    EXPECT_EQ(Held(ResourceType::Wood), 85);
    EXPECT_EQ(Queue(1), 3u);
    // One payment raises the counter by 1, although it bought three units.
    EXPECT_EQ(Tier(RefineryType::Wood), 1);
    EXPECT_EQ(refinery->AmountQueued(), 3);
    // The queued units keep the tier they were ordered at, even though the counter has moved on to
    // 1.
    EXPECT_EQ(refinery->CurrentlyRefinedTier(), 0);
    EXPECT_EQ(refinery->UI()->productsText->text(), "9");  // 3 units x the current tier's 3 planks

    refinery->UI()->UpdateProducts();
    Pay(refinery, 1);  // tier 1's price
    refinery->UI()->UpdateProducts();
    Pay(refinery, 1);  // tier 2: past the end, the last tier's
    // Tier 1 costs 8, and tier 2 is clamped to the last authored price, which is 8 again.
    EXPECT_EQ(Held(ResourceType::Wood), 85 - 16);
    // Just the lookup is clamped. The counter itself goes on to 3, past the two authored tiers.
    EXPECT_EQ(Tier(RefineryType::Wood), 3);
    ASSERT_NE(saw->GetProductsCurrent(), nullptr);
    EXPECT_EQ(saw->GetProductsCurrent()->at(0).amount, 3);
}

TEST_F(RefineryTest, QueuedUnitsComeOutOneByOneIntoTheSaveWithTheTierOfTheirOrder) {
    Refinery* refinery = Saw();
    Give(ResourceType::Wood, 10);
    refinery->UI()->UpdateProducts();
    Pay(refinery, 2);
    EXPECT_EQ(Held(ResourceType::Plank), 0);
    // Slightly more than one refining duration, so that exactly one of the two units is finished.
    RunUntil(engine::Time::Time() + 2.1f);
    EXPECT_EQ(Held(ResourceType::Plank), 2);  // the tier-0 product, although the counter is at 1
    EXPECT_EQ(Queue(1), 1u);
    RunUntil(engine::Time::Time() + 2.1f);
    EXPECT_EQ(Held(ResourceType::Plank), 4);
    EXPECT_EQ(refinery->AmountQueued(), 0);
    EXPECT_FALSE(refinery->Refining());
    ReloadSaves();
    EXPECT_EQ(Held(ResourceType::Plank), 4);
}

TEST_F(RefineryTest, OfflineProductionComesOutAtTheStartOfTheGameFromTheSavedTicks) {
    Give(ResourceType::Wood, 25);
    {
        Refinery* refinery = Saw();
        refinery->UI()->UpdateProducts();
        Pay(refinery, 5);
    }
    // The game is closed right after the order and opened 7 s later.
    AdvanceClock(7);
    ReloadSaves();
    gameStarted = false;
    // The same index 1 on another tile stands for the same refinery after the restart, and it
    // loads the queue of 5 that was saved.
    Refinery* reopened = Start(MakeRefinery(saw, 30, 1), planet.level);
    // 7 seconds at 2 seconds a unit make 3 whole units, which leaves 2 of the 5 queued.
    EXPECT_EQ(reopened->IdleRefinedAmount(), 3);
    EXPECT_EQ(reopened->AmountQueued(), 2);
    // The units are worked out on loading but held back while the game has not started.
    EXPECT_EQ(Held(ResourceType::Plank), 0);
    gameStarted = true;
    // This event releases the idle units: 3 units of 2 planks each book 6.
    EventManager::Events().StartGameSequenceFinished().Invoke();
    EXPECT_EQ(Held(ResourceType::Plank), 6);
    EXPECT_EQ(Queue(1), 2u);
    ReloadSaves();
    EXPECT_EQ(Held(ResourceType::Plank), 6);

    // Collecting does not hand the same time out twice.
    reopened->CalculateIdleRefineAmount(false);
    EXPECT_EQ(reopened->IdleRefinedAmount(), 0);
    // Two more seconds finish one unit. The odd second left over from the 7 would bring it to 3
    // seconds, which is still one unit.
    AdvanceClock(2);
    reopened->CalculateIdleRefineAmount(false);
    EXPECT_EQ(reopened->IdleRefinedAmount(), 1);
}

TEST_F(RefineryTest, AnOrderNeverCountsTimeFromBeforeItAndAnEmptyQueueGivesNothing) {
    Refinery* refinery = Saw();
    Give(ResourceType::Wood, 5);
    // If this hour counted, it would cover 1800 units and the order below would be finished the
    // moment it was placed.
    AdvanceClock(3600);  // long after the record's last unit
    refinery->UI()->UpdateProducts();
    Pay(refinery, 1);
    refinery->CalculateIdleRefineAmount(true);
    EXPECT_EQ(refinery->IdleRefinedAmount(), 0);
    EXPECT_EQ(refinery->AmountQueued(), 1);

    Refinery* idle = Saw(2);
    idle->animatorEventHandler = idle->gameObject()->AddComponent<AnimatorEventHandler>();
    // With nothing queued, collecting idle production must do nothing, and neither must refining
    // an empty product list.
    idle->CollectIdleRefine();
    idle->Refined({}, 1, true, false, true);
    EXPECT_EQ(Held(ResourceType::Plank), 0);
}

TEST_F(RefineryTest, APriceThatCannotBePaidIsRefused) {
    Refinery* refinery = Saw();
    Give(ResourceType::Wood, 4);
    refinery->UI()->UpdateProducts();
    EXPECT_FALSE(refinery->UI()->ResourcesAvailable());
    // The order is attempted although the panel says it cannot be paid, which shows that Refine
    // checks for itself. With 4 wood against a price of 5, the wood, the tier and the queue all
    // stay as they were.
    Pay(refinery, 1);
    EXPECT_EQ(Held(ResourceType::Wood), 4);
    EXPECT_EQ(Tier(RefineryType::Wood), 0);
    EXPECT_EQ(refinery->AmountQueued(), 0);
}

TEST_F(RefineryTest, AToolCrafterWithoutQueueDeliversAtOnceAndEquipsTheTool) {
    RefineryData& crafter = catalogues.Refinery("AxeCrafter", RefineryType::Axe);
    // Without a queue the product is handed over during the order itself, so the test needs no
    // time to pass.
    crafter.refiningQueue = false;
    crafter.toolType = ToolType::Axe;
    crafter.productTiers = {Products{{ProductInfo(axeProduct, 1)}}};
    crafter.requirementTiers = {Price({{plank, 3}})};
    crafter.Setup(nullptr, catalogues.levelAssets);
    Refinery* refinery = Start(MakeRefinery(&crafter, 25, 4), planet.level);
    Player* player = MakeHolder(25, axe);
    Give(ResourceType::Plank, 3);
    // The button call takes no player, so the player has to enter first for the tool to reach an
    // inventory.
    refinery->OnInteractionEnter(player);
    refinery->UI()->RefineSingleButton();
    EXPECT_EQ(Held(ResourceType::Plank), 0);
    EXPECT_TRUE(Save::ItemData().IsToolEquipped("Axe2"));
    EXPECT_EQ(player->Inventory()->Tools().at(ToolType::Axe)->Data(), betterAxe);
    EXPECT_EQ(Tier(RefineryType::Axe), 1);
    EXPECT_EQ(CountSounds(EconomySound::Kind::ThrowProduct), 1);
}

TEST_F(RefineryTest, ThePriceInForceIsTheFirstAffordableSetAndTheMaxCountsWholeOrders) {
    // Two alternative sets, 10 wood or 10 rock. The first one that can be paid is used, and if
    // neither can, the first is shown.
    saw->requirementTiers = {Price({{wood, 10}}, {{rock, 10}})};
    saw->Setup(nullptr, catalogues.levelAssets);
    Refinery* refinery = Saw();
    RefineryUI* ui = refinery->UI();
    struct Case {
        int wood, rock;
        bool available;
        ResourceData* priced;
        int max;
        bool multiple;
    };
    const Case cases[] = {
        {25, 0, true, wood, 2, true},      // holds 25 of a price of 10: two orders
        {19, 0, true, wood, 1, false},     // one order: no max button
        {0, 12, true, rock, 1, false},     // only the second set can be paid
        {3, 3, false, wood, 0, false},     // neither: the first set, not affordable
    };
    for (const Case& c : cases) {
        // Emptying the held amounts keeps the cases from adding up, which would make later prices
        // affordable.
        Save::ItemData().ClearResources();
        Give(ResourceType::Wood, c.wood);
        Give(ResourceType::Rock, c.rock);
        ui->UpdateProducts();
        EXPECT_EQ(ui->ResourcesAvailable(), c.available);
        ASSERT_EQ(ui->Requirements().size(), 1u);
        EXPECT_EQ(ui->Requirements()[0].resourceData.Get(), c.priced);
        EXPECT_EQ(ui->MaxAmount(), c.max);
        EXPECT_EQ(ui->MultipleAvailable(), c.multiple);
    }
}

TEST_F(RefineryTest, TheSmartRewardOffersAShareOfTheEntryMissingMost) {
    catalogues.Product("RockP", rock);
    // The rock product was added after the catalogues had booted, so the level assets are
    // initialised again to take it in. The reward needs a product that gives rock.
    catalogues.levelAssets.Initialize(catalogues.remote, catalogues.overrides);
    saw->canUseSmartRewardLogic = true;
    saw->missingResourceMultiplierForAd = {0.5f};
    // One set with both entries. Holding 1 wood leaves 3 wood and 15 rock missing, so rock is the
    // entry offered, at 15 * 0.5 = 7.5.
    saw->requirementTiers = {Price({{wood, 4}, {rock, 15}})};
    saw->Setup(nullptr, catalogues.levelAssets);
    TesmonGameConfig config;
    // The remote setting is switched on as well as the refinery's own flag above.
    config.refineriesSmartRewardSystem = 1;
    Remotes::SetConfig(config);
    Refinery* refinery = Saw();
    Give(ResourceType::Wood, 1);
    refinery->UI()->UpdateProducts();
    ASSERT_EQ(refinery->UI()->AdProducts().size(), 1u);
    EXPECT_EQ(refinery->UI()->AdProducts()[0].productData->ResourceData(), rock);
    EXPECT_EQ(refinery->UI()->AdProducts()[0].amount, 8);  // 7.5 to the even neighbour
    // The configuration is static, so it is put back to its defaults for the tests that follow.
    Remotes::SetConfig(TesmonGameConfig());
}

TEST_F(RefineryTest, ProductsDeliveredToAPadReachTheSaveWhenThePlayerCollectsThem) {
    Pickup* pad = Start(MakePickup(22, 50, 4), planet.level);
    // Built without the Saw helper, because that one starts the refinery at once and the pad has
    // to be linked before.
    Refinery* refinery = MakeRefinery(saw, 20, 1);
    refinery->pickup = Optional<engine::Ref<Pickup>>(engine::Ref<Pickup>(pad), true);
    Start(refinery, planet.level);
    refinery->Refined(*saw->GetProducts(0), 3, false, false, true);
    EXPECT_EQ(ActivePickupObjects(), 6);  // 3 times 2 planks, no limit of 10
    RunUntil(engine::Time::Time() + 0.5f);
    // The planks lie on the pad after the flight but are not booked as held until a player
    // collects them.
    EXPECT_EQ(Held(ResourceType::Plank), 0);
    ASSERT_EQ(pad->Pickups().size(), 1u);
    EXPECT_EQ(pad->Pickups()[0].pickupAmount, 6);
    pad->ExecutePickup(MakeHolder(22, axe));
    EXPECT_EQ(Held(ResourceType::Plank), 6);
}

}  // namespace
}  // namespace economytest
