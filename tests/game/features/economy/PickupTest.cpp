// Loot piles: authored stacks laid out over the points, the point orders, a full pile still
// counting amounts, collection booked into the item save with the objects flying to the player,
// completable piles gone on later loads, and pads keeping what was delivered across a reload.
#include "EconomyWorld.h"
#include "core/save/SaveFile.h"
#include "engine/io/File.h"

#include <gtest/gtest.h>

namespace economytest {
namespace {

// GoogleTest makes a new fixture object for each test, so the recorded sounds, popups and clock
// start afresh every time.
class PickupTest : public ::testing::Test, public EconomyWorld {
protected:
    void SetUp() override { BuildEconomy(); }
    void TearDown() override { ClearEconomy(); }

    // Returns a pile with one authored wood stack that has not been started; the stack is laid out
    // once Start runs. With the default index 7, a second call in the same test finds the save
    // record of the first pile, which the reload tests depend on.
    Pickup* Pile(int points, int woodAmount, bool completable = false, int elementIndex = 7, int tile = 5) {
        Pickup* pile = MakePickup(tile, elementIndex, points);
        pile->completable = completable;
        PickupObjectData stack;
        stack.pickupPrefab = pickupTemplate->GetComponent<PickupObject>();
        stack.resourceData = wood;
        stack.pickupAmount = woodAmount;
        pile->pickupObjects.push_back(stack);
        return pile;
    }
};

// The number of objects is the smaller of points and amount: 10 wood on 4 points gives 4 objects,
// 2 wood gives 2. The stack still reports the whole authored amount.
TEST_F(PickupTest, AStackIsSpreadOverThePointsSoTheCarriedAmountsAddUp) {
    struct Case {
        int points, amount, objects;
    };
    int index = 10;
    for (const Case c : {Case{4, 10, 4}, Case{4, 5, 4}, Case{4, 6, 4}, Case{4, 2, 2}, Case{0, 5, 0}}) {
        // A new index for each case keeps a pile from loading what an earlier one saved. It
        // doubles as the tile, so the piles also stand apart.
        ++index;
        Pickup* pile = Start(Pile(c.points, c.amount, false, index, index), planet.level);
        // Without points no object can be laid out, and the pile counts as empty although 5 wood
        // were authored.
        if (c.objects == 0) {
            EXPECT_TRUE(pile->Empty());
            continue;
        }
        ASSERT_EQ(pile->Pickups().size(), 1u);
        EXPECT_EQ(pile->Pickups()[0].pickupAmount, c.amount);
        EXPECT_EQ(static_cast<int>(pile->Pickups()[0].pickupObjects.size()), c.objects);
        // Full is about occupied points, not about the amount: 2 objects on 4 points leave room, 4
        // objects fill the pile.
        EXPECT_TRUE(pile->Full() == (c.objects == c.points));
    }
}

// With three points, Looping starts over after the last one (0, 1, 2, 0, 1), while LoopingThenLast
// stays on it (0, 1, 2, 2, 2). The third order is random, so it is checked by counting and not by
// sequence.
TEST_F(PickupTest, PointOrdersLoopRunOutOrDrawFromABag) {
    using T = Pickup::PickupPointType;
    struct Case {
        T type;
        std::vector<int> points;
    };
    const Case cases[] = {{T::Looping, {0, 1, 2, 0, 1}}, {T::LoopingThenLast, {0, 1, 2, 2, 2}}};
    for (const Case& c : cases) {
        // The pile is not started here; handing out points works from pickupPoints and the order
        // type alone.
        Pickup* pile = MakePickup(5, 1, 3);
        pile->pickupPointType = c.type;
        std::vector<int> got;
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            // The returned transform is translated back to its index. A point that matches none
            // adds nothing, and the comparison then fails on the length.
            engine::Transform* point = pile->GetPickupPoint();
            for (int p = 0; p < 3; ++p)
                if (pile->pickupPoints[static_cast<std::size_t>(p)].Get() == point) got.push_back(p);
        }
        EXPECT_EQ(got, c.points);
    }
    // The order type is left as it is, so this part also pins the bag as the default.
    Pickup* bag = MakePickup(5, 2, 3);
    std::vector<int> seen(3, 0);
    for (int i = 0; i < 3; ++i) {
        const engine::Transform* point = bag->GetPickupPoint();
        for (int p = 0; p < 3; ++p) seen[static_cast<std::size_t>(p)] += bag->pickupPoints[static_cast<std::size_t>(p)].Get() == point;
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 1}));  // every point once before any repeats
}

TEST_F(PickupTest, CollectingBooksEverythingAtOnceAndACompletablePileIsGoneOnLaterLoads) {
    Pickup* pile = Start(Pile(4, 10, true), planet.level);
    int completedCalls = 0;
    auto token = pile->onCompleted.Subscribe([&] { ++completedCalls; });
    // A fifth object on a full pile goes back to its pool, but its amount counts.
    pile->AddPickupObject(wood, PoolManager::Spawn(pickupTemplate->GetComponent<PickupObject>(), 1, 1), 5);
    EXPECT_EQ(pile->Pickups()[0].pickupObjects.size(), 4u);
    Player* player = MakeHolder(5, axe);
    pile->OnInteractionEnter(player);
    // No time has passed since the interaction, so the 10 authored and 5 added wood are booked at
    // once, not when the flying objects arrive.
    EXPECT_EQ(Held(ResourceType::Wood), 15);
    EXPECT_TRUE(pile->Empty());
    EXPECT_TRUE(pile->Completed());
    EXPECT_EQ(popups.back(), "+15<sprite=\"WoodOverlay\" index=0>");
    // Gives the objects time to reach the player and return to their pool, after which the
    // completed pile is switched off.
    RunUntil(engine::Time::Time() + 1.2f);
    EXPECT_EQ(ActivePickupObjects(), 0);
    EXPECT_EQ(completedCalls, 1);
    EXPECT_FALSE(pile->gameObject()->ActiveSelf());  // parked

    ReloadSaves();
    EXPECT_EQ(Held(ResourceType::Wood), 15);
    Pickup* again = Pile(4, 10, true);
    int laterCalls = 0;
    // The subscription has to come before Start, because a pile already completed in the save
    // raises the event while it starts. Listeners on a later load thus still learn that it is
    // done.
    auto later = again->onCompleted.Subscribe([&] { ++laterCalls; });
    Start(again, planet.level);
    EXPECT_FALSE(again->Initialized());
    EXPECT_FALSE(again->gameObject()->ActiveSelf());
    EXPECT_EQ(laterCalls, 1);
    // Stepping onto a pile that is gone must not pay out a second time, so the amount stays at 15.
    again->OnInteractionEnter(player);
    EXPECT_EQ(Held(ResourceType::Wood), 15);
}

TEST_F(PickupTest, TheEmptiedPileIsWrittenBeforeItsGoodsSoAFailedWriteLosesNothing) {
    Pickup* pile = Start(Pile(4, 10), planet.level);
    // The tool does not matter here; the holder is needed because a pile is collected by a player.
    Player* player = MakeHolder(5, axe);
    // The pile's write fails; the goods must then stay off the item file too, or they are lost.
    engine::File::FailNextWriteAfter(0);
    pile->OnInteractionEnter(player);
    // In memory the wood is already there. Just the disk missed the update, which shows after the
    // reload below.
    EXPECT_EQ(Held(ResourceType::Wood), 10);

    SaveFile::ForgetAll();  // a new process, on what the disk holds
    ReloadSaves();
    EXPECT_EQ(Held(ResourceType::Wood), 0);
    // Same index as before, so this pile reads the record whose emptying failed. It still holds
    // its 10 wood, and collecting gives 10 once, neither 0 nor 20.
    Pickup* again = Start(Pile(4, 10), planet.level);
    again->OnInteractionEnter(player);
    EXPECT_EQ(Held(ResourceType::Wood), 10);
}

TEST_F(PickupTest, APadKeepsDeliveredProductsAcrossAReloadAndRefillsAfterCollection) {
    Pickup* pad = Start(MakePickup(5, 3, 4), planet.level);
    PickupObject* prefab = pickupTemplate->GetComponent<PickupObject>();
    pad->AddPickupObject(plankProduct, PoolManager::Spawn(prefab, 1, 1), 1);
    pad->AddPickupObject(plankProduct, PoolManager::Spawn(prefab, 1, 1), 1);
    ReloadSaves();
    // Another tile but the same index 3, so the pad's contents follow the index and not the place.
    // The two plank products come back as one stack of their resource.
    Pickup* reloaded = Start(MakePickup(6, 3, 4), planet.level);
    ASSERT_EQ(reloaded->Pickups().size(), 1u);
    EXPECT_EQ(reloaded->Pickups()[0].resourceData.Get(), plank);
    EXPECT_EQ(reloaded->Pickups()[0].pickupAmount, 2);

    Player* player = MakeHolder(6, axe);
    reloaded->ExecutePickup(player);
    EXPECT_EQ(Held(ResourceType::Plank), 2);
    // The pad is not marked completable, so emptying it does not finish it and it can be filled
    // again.
    EXPECT_FALSE(reloaded->Completed());
    // A different product later (stacks are told apart by their objects' template).
    engine::GameObject* woodTemplate = MakeTemplate("WoodPickup");
    woodTemplate->AddComponent<PickupObject>();
    wood->pickup = woodTemplate;
    reloaded->AddPickupObject(wood, PoolManager::Spawn(woodTemplate->GetComponent<PickupObject>(), 1, 1), 3);
    popups.clear();
    reloaded->ExecutePickup(player);
    EXPECT_EQ(Held(ResourceType::Wood), 3);
    EXPECT_EQ(popups, (std::vector<std::string>{"+3<sprite=\"WoodOverlay\" index=0>"}));  // only for the new stack
    ReloadSaves();
    EXPECT_EQ(Held(ResourceType::Plank), 2);
    Pickup* emptied = Start(MakePickup(7, 3, 4), planet.level);
    // Either form of empty is accepted: no stack at all, or a stack left with the amount 0.
    EXPECT_TRUE(emptied->Empty() || emptied->Pickups()[0].pickupAmount == 0);
}

TEST_F(PickupTest, AToolStackUnlocksAndEquipsTheTool) {
    Pickup* pile = MakePickup(5, 9, 2);
    PickupObjectData stack;
    stack.pickupPrefab = pickupTemplate->GetComponent<PickupObject>();
    stack.toolData = betterAxe;
    stack.pickupAmount = 1;
    pile->pickupObjects.push_back(stack);
    Start(pile, planet.level);
    Player* player = MakeHolder(5, axe);
    pile->ExecutePickup(player);
    EXPECT_TRUE(Save::ItemData().IsToolEquipped("Axe2"));
    // The save names the new tool straight away, while the tool in the inventory is checked after
    // the object has had 1.2 seconds to reach the player.
    RunUntil(engine::Time::Time() + 1.2f);
    EXPECT_EQ(player->Inventory()->Tools().at(ToolType::Axe)->Data(), betterAxe);
}

}  // namespace
}  // namespace economytest
