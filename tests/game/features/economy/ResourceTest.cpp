// Harvesting: whole drops from a fractional counter into the item save, stages switched off as the
// node wears down, tools below the required level refused, regrowth, the idle count, the flying
// pickups, and the level's closest-node queries that the guide uses.
#include "EconomyWorld.h"

#include "core/EventManager.h"
#include "features/economy/ResourceGuide.h"

#include <gtest/gtest.h>

namespace economytest {
namespace {

// Builds the economy world anew for each test and clears it afterwards. Node gives a resource node
// with fixed tuning, and Stages reads which of its stage models are switched on.
class ResourceTest : public ::testing::Test, public EconomyWorld {
protected:
    void SetUp() override { BuildEconomy(); }
    void TearDown() override { ClearEconomy(); }

    // A node of the tuning (health, regrowth, yield), initialised in the level.
    Resource* Node(float health, float regrowth, float yield, int tile = 5, int stages = 4, int toolLevel = 0) {
        // Equal bounds turn each range into a fixed number, so the tests can count on exact
        // health, delay and yield.
        wood->health = RangeF(health, health);
        wood->regenerationRate = RangeF(regrowth, regrowth);
        wood->resourcesPerDamage = RangeF(yield, yield);
        wood->requiredToolLevel = toolLevel;
        // The values are written first because Setup takes the fallback record from them; a change
        // made afterwards would wait for the next Setup.
        wood->Setup("Planet1");
        return Start(MakeResource(wood, tile, stages), planet.level);
    }

    static std::vector<bool> Stages(const Resource* r) {
        std::vector<bool> shown;
        for (const auto& s : r->resourceStages) shown.push_back(s->ActiveSelf());
        return shown;
    }
};

TEST_F(ResourceTest, HitsAddUpToWholeDropsThatGoStraightIntoTheItemSave) {
    Resource* node = Node(100, 10, 0.4f);
    Player* player = MakeHolder(5, axe);
    // At 0.4 per damage the counter runs 0.4, 0.8, 1.2, 0.6, 1.0: the third hit pays one piece and
    // leaves 0.2, the fifth pays one and leaves about 0.
    const int expected[] = {0, 0, 1, 0, 1};
    int total = 0;
    for (int drop : expected) {
        node->Gather(player, 1);
        total += drop;
        EXPECT_EQ(Held(ResourceType::Wood), total);
        EXPECT_GE(node->CurrentDrop(), 0.0f);
        EXPECT_LT(node->CurrentDrop(), 1.0f);
    }
    ReloadSaves();  // booked at the hit, on disk
    EXPECT_EQ(Held(ResourceType::Wood), 2);
}

TEST_F(ResourceTest, StagesSwitchOffAsHealthFallsAndADepletedNodeRegrowsAfterItsDelay) {
    Resource* node = Node(10, 2, 1);
    Player* player = MakeHolder(5, axe);
    EXPECT_EQ(Stages(node), (std::vector<bool>{true, false, false, false}));
    // 7 of 10 health remain, which moves the display on to the second stage; a yield of 1 per
    // damage pays 3 wood.
    node->Gather(player, 3);
    EXPECT_EQ(Stages(node), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(Held(ResourceType::Wood), 3);
    node->Gather(player, 50);  // only the remaining 7 count, for health and drops
    EXPECT_EQ(Stages(node), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(node->HealthCurrent(), 0);
    EXPECT_EQ(Held(ResourceType::Wood), 10);
    EXPECT_TRUE(node->resourceStageStatic->ActiveSelf());
    EXPECT_FALSE(node->collider->Enabled());
    // Both hits changed what is shown, so there is one break sound for each.
    EXPECT_EQ(CountSounds(EconomySound::Kind::BreakResource), 2);
    EXPECT_TRUE(sounds.back().flag);  // the last hit's break sound
    // Passing true leaves depleted nodes out, and with this one used up the query finds no wood at
    // all.
    EXPECT_EQ(planet.level->GetClosestResource(node->transform()->Position(), ResourceType::Wood, true), nullptr);

    // The regrowth delay is 2 seconds, so 2.2 lies just past it.
    RunUntil(engine::Time::Time() + 2.2f);
    EXPECT_EQ(node->HealthCurrent(), 10);
    EXPECT_EQ(Stages(node), (std::vector<bool>{true, false, false, false}));
    EXPECT_FALSE(node->resourceStageStatic->ActiveSelf());
    EXPECT_TRUE(node->collider->Enabled());
}

TEST_F(ResourceTest, ANodeWithoutRegrowthStaysDepleted) {
    Resource* node = Node(2, 0, 1);
    node->Gather(MakeHolder(5, axe), 2);
    // A regrowth value of 0 means none at all, not an instant one, so the node is still empty
    // after 3 seconds.
    RunUntil(engine::Time::Time() + 3);
    EXPECT_EQ(node->HealthCurrent(), 0);
}

TEST_F(ResourceTest, AToolBelowTheRequiredLevelIsRefusedWithTheNeededLevelAndTool) {
    // The last argument asks for tool level 2. Levels count from 0, so the popup below shows it as
    // Lvl3.
    Resource* node = Node(10, 10, 1, 5, 4, 2);
    ToolData& axe3 = catalogues.Tool("Axe3", ToolType::Axe, 2);
    axe3.spriteAsset = "Axe3";
    axe3.prefab = toolTemplate;
    axe3.Setup(nullptr);
    catalogues.assets.Initialize(catalogues.remote, catalogues.overrides);
    int upgrades = 0;
    // The handler captures the counter by reference; the token is declared after it and so is
    // destroyed first.
    auto token = EventManager::Events().OnToolUpgradeNeeded().Subscribe([&] { ++upgrades; });

    Player* player = MakeHolder(5, betterAxe);  // level 1
    node->OnInteractionEnter(player);
    // A refused hit leaves health and the save alone, but raises the upgrade event and a popup
    // that names the axe of the needed level, not the one held.
    EXPECT_EQ(node->HealthCurrent(), 10);
    EXPECT_EQ(Held(ResourceType::Wood), 0);
    EXPECT_EQ(upgrades, 1);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0], "<sprite=\"Axe3Overlay\" index=0>Need Lvl3");
    EXPECT_TRUE(sounds.empty());

    player->Inventory()->SetTool(&axe3);
    player->Inventory()->EquipTool(ToolType::Axe, true);
    node->OnInteractionEnter(player);  // level 2 harvests, with the tool's damage of 1
    EXPECT_EQ(node->HealthCurrent(), 9);
    EXPECT_EQ(popups.back(), "+1<sprite=\"WoodOverlay\" index=0>");
}

TEST_F(ResourceTest, APlayerStandingStillCountsIdleHitsAndMovingResetsTheCount) {
    Resource* node = Node(5.5f, 10, 0);
    Player* player = MakeHolder(5, axe);
    EXPECT_EQ(node->MaxIdleInteractions(), 6);
    // The first call has no earlier position to compare with, so it does not count as idle.
    node->OnInteractionEnter(player);  // stores the position
    EXPECT_EQ(node->PotentialIdleInteractions(), 0);
    // Seven repeats from the same spot go one past the limit of 6 that health 5.5 gives.
    for (int i = 1; i <= 7; ++i) {
        node->OnInteractionEnter(player);
        EXPECT_EQ(node->PotentialIdleInteractions(), i);  // no interstitial is available here: it keeps counting
    }
    // Half a unit sideways is enough to count as having moved.
    player->transform()->SetPosition(player->transform()->Position() + player->transform()->Right() * 0.5f);
    node->OnInteractionEnter(player);
    EXPECT_EQ(node->PotentialIdleInteractions(), 0);
}

TEST_F(ResourceTest, ALargeDropThrowsTenObjectsThatEachPlayTheDropSoundOnArrival) {
    Resource* node = Node(100, 10, 1);
    Player* player = MakeHolder(5, axe);
    // 25 damage at a yield of 1 books 25 wood at once, while the thrown objects stop at ten.
    node->Gather(player, 25);
    EXPECT_EQ(Held(ResourceType::Wood), 25);
    EXPECT_EQ(ActivePickupObjects(), 10);
    RunUntil(engine::Time::Time() + 1.2f);
    EXPECT_EQ(ActivePickupObjects(), 0);  // all back in their pool
    ASSERT_EQ(CountSounds(EconomySound::Kind::GibDrop), 10);
    for (const EconomySound& s : sounds) {
        if (s.kind == EconomySound::Kind::GibDrop) {
            // The sound of each object carries the whole drop, not that object's share of it.
            EXPECT_EQ(s.amount, 25);
        }
    }
}

TEST_F(ResourceTest, ATreeIsChoppedThroughTheToolsSwingAndItsDetectorsHit) {
    // The real road of a hit: the player's search swings the axe, the detector touches the node.
    Resource* node = Node(10, 10, 1, 40);
    Player* player = MakeHolder(40, axe);
    // Placed 0.8 ahead of the skin's centre point, the node lies where the swinging detector can
    // reach it.
    node->transform()->SetPosition(player->Skin()->CenterPoint()->Position() + player->Skin()->CenterPoint()->Forward() * 0.8f);
    auto* tool = player->Inventory()->Tool();
    ASSERT_NE(tool, nullptr);
    player->Actions()->Interact(node);
    EXPECT_EQ(Held(ResourceType::Wood), 1);
    // Without clearing the list the node would still be known from the first swing; now it comes
    // in as a new interactable.
    player->Actions()->ClearInteractables();
    player->Actions()->Interact(node);  // the next swing
    EXPECT_EQ(Held(ResourceType::Wood), 2);
    // A resource of another tool type is not worked by the axe.
    Resource* stone = Start(MakeResource(rock, 41), planet.level);
    player->Actions()->Interact(stone);
    EXPECT_EQ(Held(ResourceType::Rock), 0);
}

TEST_F(ResourceTest, TheClosestNodeQueriesSkipDepletedAndInactiveNodes) {
    wood->Setup("Planet1");
    Resource* near = MakeResource(wood, 10);
    Resource* far = MakeResource(wood, 200);
    Resource* hidden = MakeResource(wood, 11);
    planet.level->Initialize(1, nullptr, true);
    // The node was still active when the level was initialised, so the query itself has to pass
    // over it.
    hidden->gameObject()->SetActive(false);
    const engine::Vector3 here = near->transform()->Position();
    EXPECT_EQ(planet.level->GetClosestResource(here, ResourceType::Wood, true), near);
    // Gather also works without a holder, and 100 damage is enough to deplete the node.
    near->Gather(nullptr, 100);
    // The inactive node at tile 11 is passed over as well, which leaves the one at tile 200.
    EXPECT_EQ(planet.level->GetClosestResource(here, ResourceType::Wood, true), far);
    // With false, depletion no longer matters and the nearer node is returned again.
    EXPECT_EQ(planet.level->GetClosestResource(here, ResourceType::Wood, false), near);
    EXPECT_EQ(planet.level->GetClosestResource(here, ResourceType::Rock, false), nullptr);
}

TEST_F(ResourceTest, TheGuideLeadsToANodeThenToARefineryMakingTheResourceAndHidesOnArrival) {
    plankProduct->resourceData = plank;
    // Gives the saw refinery planks as its product, which makes it the guide's second choice once
    // no plank node is left.
    saw->productTiers = {Products{{ProductInfo(plankProduct, 1)}}};
    saw->Setup(nullptr, catalogues.levelAssets);
    plank->Setup("Planet1");
    Resource* plankNode = MakeResource(plank, 100);  // a node of planks, far away
    Refinery* refinery = MakeRefinery(saw, 150, 1);
    planet.level->Initialize(1, nullptr, true);
    Player* player = MakeHolder(5, axe);
    engine::GameObject* guideObject = engine::GameObject::Create("Guide");
    auto* guide = guideObject->AddComponent<ResourceGuide>();
    guide->arrowPivot = engine::GameObject::Create("Arrow", guideObject->transform())->transform();
    guide->Initialize(planet.level);
    int deactivated = 0;
    auto token = EventManager::Events().GuidanceDeactivated().Subscribe([&] { ++deactivated; });

    engine::Transform* skin = player->Skin()->transform();
    guide->Activate(skin, skin, ResourceType::Plank);
    EXPECT_TRUE(guide->Active());
    EXPECT_EQ(guide->Target(), plankNode->transform());
    plankNode->Gather(nullptr, 100);
    // A new request chooses the target afresh: the depleted node is skipped and the refinery takes
    // its place.
    guide->Activate(skin, skin, ResourceType::Plank);
    EXPECT_EQ(guide->Target(), refinery->transform());
    guide->Activate(skin, skin, ResourceType::Rock);  // nothing makes rock here
    EXPECT_FALSE(guide->Active());
    // Changing the target of an active guide raised no event; the one counted comes from the rock
    // request, which had nowhere to lead.
    EXPECT_EQ(deactivated, 1);

    guide->Activate(skin, skin, ResourceType::Plank);
    player->transform()->SetPosition(refinery->transform()->Position());
    Step(5);
    // The late update is called by hand for one tick, so that the guide compares its target with
    // the player's new position.
    guide->OnLateUpdate(PawnWorld::DT);
    EXPECT_FALSE(guide->Active());
}

}  // namespace
}  // namespace economytest
