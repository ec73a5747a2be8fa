// A raft refinery's products: one raft per unit made by the spawner its panel names, also when
// the refinery has an output pad (the raft's objects fly to the pad, where the rafts come out;
// the pile holds nothing of them).
#include "../vehicles/RaftTest.h"

#include "core/PoolManager.h"
#include "core/assets/ProductData.h"
#include "features/economy/EconomyTypes.h"
#include "features/economy/Pickup.h"
#include "features/economy/PickupObject.h"
#include "features/economy/Refinery.h"
#include "features/economy/RefineryData.h"
#include "features/vehicles/MountableRefineryUI.h"

#include <gtest/gtest.h>

namespace setpiece {
namespace {

// Adds a refinery whose product is a raft to the raft world. The panel links the two sides: the
// refinery makes units, and the spawner named by its panel turns them into rafts.
class RaftRefineryTest : public RaftTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the catalogues and the planet used below belong to
        // it.
        RaftTest::SetUp();
        RegisterEconomyTypes();
        pickupTemplate = MakeTemplate("RaftPickupTemplate");
        pickupTemplate->AddComponent<PickupObject>();
        raftProduct = &catalogues.Product("RaftP");
        // The mountable data marks this product as something to spawn. It has no resource, so
        // there is no amount to book for it.
        raftProduct->mountableData = &data;
        raftProduct->pickup = pickupTemplate;
        builder = &catalogues.Refinery("RaftBuilder", RefineryType::Raft);
        builder->refiningQueue = false;
        // One tier with one raft per unit, so refining 2 units has to give exactly 2 rafts.
        builder->productTiers = {Products{{ProductInfo(raftProduct, 1)}}};
        // Without remote tiers the authored ones are taken over, so the product list above has to
        // be filled before this call.
        builder->Setup(nullptr, catalogues.levelAssets);
        spawner = MakeSpawner(TileDirection(5));
        spawner->Initialize(planet.level);
    }

    // Returns a refinery that is already initialised, on tile 9 while the spawner stands at tile
    // 5. With a pad, the pad is placed half a unit above the same tile and started first, and it
    // has its own index 8 so that its record stays apart from the refinery's.
    Refinery* MakeBuilder(bool withPad) {
        engine::GameObject* object = Child("RaftRefinery", planet.root);
        object->transform()->SetPositionAndRotation(Above(TileDirection(9), 0), Upright(TileDirection(9)));
        auto* refinery = object->AddComponent<Refinery>();
        refinery->refineryData = builder;
        refinery->elementIndex = 7;
        refinery->interactable = Child("Interactable", object);
        engine::GameObject* panel = Child("Panel", object);
        auto* ui = panel->AddComponent<MountableRefineryUI>();
        ui->mountableSpawner = spawner;
        ui->refineSingleButton = Child("Single", panel);
        refinery->refineryUI = ui;
        if (withPad) {
            engine::GameObject* padObject = Child("Pad", planet.root);
            padObject->transform()->SetPositionAndRotation(Above(TileDirection(9), 0.5f), Upright(TileDirection(9)));
            pad = padObject->AddComponent<Pickup>();
            pad->elementIndex = 8;
            pad->pickupPoints.emplace_back(Child("Point", padObject)->transform());
            planet.level->AddLevelElement(pad);
            pad->Initialize(planet.level);
            // Set before the refinery is initialised, so that it starts with its output already
            // pointing to the pad.
            refinery->pickup = Optional<engine::Ref<Pickup>>(engine::Ref<Pickup>(pad), true);
        }
        planet.level->AddLevelElement(refinery);
        refinery->Initialize(planet.level);
        return refinery;
    }

    // Counts the raft objects still on their way, taken from the pool of their template. If
    // nothing was spawned yet there is no pool, which reads as 0.
    int Flying() const {
        const PoolManager::GenericPool* pool = PoolManager::FindPool(pickupTemplate);
        return pool ? static_cast<int>(pool->ActiveObjects().size()) : 0;
    }

    engine::GameObject* pickupTemplate = nullptr;
    ProductData* raftProduct = nullptr;
    RefineryData* builder = nullptr;
    MountableSpawner* spawner = nullptr;
    Pickup* pad = nullptr;
};

TEST_F(RaftRefineryTest, WithoutAPadEachUnitIsARaftAtOnce) {
    Refinery* refinery = MakeBuilder(false);
    refinery->Refined(*builder->GetProducts(0), 2, false, false, true);
    EXPECT_EQ(spawner->Mountables().size(), 2u);
    // The rafts are in the level record without any time passing, numbered from 1 in the order
    // they were made. The 3 is the record of the spawner that the fixture created.
    EXPECT_EQ(LevelRecord()->GetMountableSpawnerSaveData(3)->MountableIndexes(), (std::vector<int>{1, 2}));
}

TEST_F(RaftRefineryTest, WithAPadTheRaftsComeOutWhenTheirObjectsReachIt) {
    Refinery* refinery = MakeBuilder(true);
    refinery->Refined(*builder->GetProducts(0), 2, false, false, true);
    EXPECT_EQ(Flying(), 2);
    EXPECT_TRUE(spawner->Mountables().empty()) << "not before the objects arrive";
    // Half a second is enough for both objects to fly the short way to the pad.
    RunUntil(engine::Time::Time() + 0.5f);
    EXPECT_EQ(spawner->Mountables().size(), 2u);
    EXPECT_EQ(Flying(), 0) << "the objects went back to their pool";
    EXPECT_TRUE(pad->Pickups().empty()) << "the pile holds nothing of a raft";
    // The record ends up the same as without a pad; the pad changes when the rafts appear, not how
    // many or how they are numbered.
    EXPECT_EQ(LevelRecord()->GetMountableSpawnerSaveData(3)->MountableIndexes(), (std::vector<int>{1, 2}));
}

// The single button shows only while the player is at the refinery and no raft of its spawner is
// parked within reach; refreshing the panel while the player is away never brings it back.
TEST_F(RaftRefineryTest, TheSingleButtonWaitsForThePlayerAndForTheDockToBeClear) {
    Refinery* refinery = MakeBuilder(false);
    // The refinery keeps its panel as the general type, so the cast is needed to reach the
    // mountable panel's own functions.
    auto* ui = dynamic_cast<MountableRefineryUI*>(refinery->refineryUI.Get());
    ASSERT_NE(ui, nullptr);
    engine::GameObject* single = ui->refineSingleButton.Get();
    EXPECT_FALSE(single->ActiveSelf()) << "initialised";
    ui->UpdateButtons();
    EXPECT_FALSE(single->ActiveSelf()) << "the player is away";

    // Tells the panel that the player is here. No raft exists yet, so the button can show.
    ui->ToggleButtons(true, false);
    EXPECT_TRUE(single->ActiveSelf());

    // Spawning directly, without an order, isolates the effect of a parked raft on the button.
    spawner->SpawnMountable();
    ASSERT_EQ(spawner->Mountables().size(), 1u);
    ui->UpdateButtons();
    EXPECT_FALSE(single->ActiveSelf()) << "a raft is parked at the spawner";

    Mountable* raft = spawner->Mountables().begin()->second.Get();
    // The negated direction points to the opposite side of the planet. The raft is still one of
    // the spawner's mountables, so what clears the dock is its distance and not the number of
    // rafts.
    raft->transform()->SetPosition(Above(-TileDirection(5), 0.3f));  // the far side
    ui->UpdateButtons();
    EXPECT_TRUE(single->ActiveSelf()) << "the raft was taken away";

    ui->ToggleButtons(false, false);
    RunUntil(engine::Time::Time() + 0.6f);
    // The dock is still clear at this point, so the absent player is the one reason left for the
    // button to stay hidden.
    ui->UpdateButtons();
    EXPECT_FALSE(single->ActiveSelf()) << "the player left";
}

}  // namespace
}  // namespace setpiece
