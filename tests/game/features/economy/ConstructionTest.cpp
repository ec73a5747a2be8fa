// Constructions: portions taken from the item save (counting what is in flight), stages built one
// after another, completion with its events and saved mark, the locked state, and the stage and
// delivered amounts saved together with the item file.
#include "EconomyWorld.h"

#include "core/remote/Remotes.h"

#include <gtest/gtest.h>

namespace economytest {
namespace {

// Sites and saves come from EconomyWorld, and the saves are reached through static calls, so each
// test builds its world in SetUp and clears it in TearDown.
class ConstructionTest : public ::testing::Test, public EconomyWorld {
protected:
    void SetUp() override {
        BuildEconomy();
        // A straight line from 0 to 1, so a short streak gives a value near 0. The streak test
        // relies on this for its first portion of 1.
        catalogues.assets.constructionResourceCurve = engine::AnimationCurve({{0, 0}, {1, 1}});
    }
    void TearDown() override { ClearEconomy(); }

    // Two stages, 10 wood and then 4 wood with 2 rock, so 14 wood and 2 rock in total. The element
    // index finds the save record: later tests build another site with index 3 and get this one's
    // progress back.
    Construction* Bridge(int elementIndex = 3) {
        return Start(MakeConstruction(30, elementIndex, {{{wood, 10}}, {{wood, 4}, {rock, 2}}}), planet.level);
    }
    // Sent includes what is still in flight, while Arrived counts only what was delivered. Both
    // refer to the stage being built.
    static int Sent(const Construction* c, ResourceType type) { return c->CurrentResource(type)->currentAmount; }
    static int Arrived(const Construction* c, ResourceType type) { return c->CurrentResource(type)->confirmedAmount; }
};

TEST_F(ConstructionTest, APortionInFlightCountsAsSentAndPortionsNeverExceedWhatIsHeldOrMissing) {
    Construction* bridge = Bridge();
    Player* player = MakeHolder(30, axe);
    Save::ItemData().AddResource(ResourceType::Wood, 30, true);
    // No step runs in this test, so the portions stay in flight and Arrived remains 0 after this
    // call.
    bridge->Construct(player, wood, 7);
    EXPECT_EQ(Sent(bridge, ResourceType::Wood), 7);
    EXPECT_EQ(Arrived(bridge, ResourceType::Wood), 0);
    EXPECT_EQ(Held(ResourceType::Wood), 23);
    // Capped at 10 - 7 = 3, so the held wood falls from 23 to 20 and not to 14.
    bridge->Construct(player, wood, 9);  // only 3 are still missing
    EXPECT_EQ(Sent(bridge, ResourceType::Wood), 10);
    EXPECT_EQ(Held(ResourceType::Wood), 20);
    bridge->Construct(player, wood, 1);  // all sent
    EXPECT_EQ(Held(ResourceType::Wood), 20);
    // Taken from the player and saved together: a kill now loses nothing.
    ReloadSaves();
    EXPECT_EQ(Held(ResourceType::Wood), 20);
    const auto record = Save::GameData().CurrentLevelData()->GetConstructionSaveData(3);
    // The first stage asks only for wood, so both portions are saved as one entry holding their
    // sum.
    ASSERT_EQ(record->Resources().size(), 1u);
    EXPECT_EQ(record->Resources()[0]->Amount(), 10);
}

TEST_F(ConstructionTest, StandingAtTheSiteBuildsItsStagesAndCompletesIt) {
    Construction* bridge = Bridge();
    int completed = 0;
    auto token = bridge->OnCompleted().Subscribe([&] { ++completed; });
    Player* player = MakeHolder(30, axe);
    Save::ItemData().AddResource(ResourceType::Wood, 20, true);
    Save::ItemData().AddResource(ResourceType::Rock, 2, true);
    bridge->OnInteractionEnter(player);
    // The cap of 200 rounds makes a stuck site fail the check below instead of hanging the test.
    for (int i = 0; i < 200 && !bridge->Completed(); ++i) {
        Step();
        bridge->OnInteractionStay(player);
    }
    EXPECT_TRUE(bridge->Completed());
    // The stage index has moved past the last of the two stages, 0 and 1.
    EXPECT_EQ(bridge->CurrentStage(), 2);
    // 20 held less 10 and 4 for the two stages leaves 6; the surplus is never taken.
    EXPECT_EQ(Held(ResourceType::Wood), 6);
    EXPECT_EQ(Held(ResourceType::Rock), 0);
    // The site already counts as completed here. The extra time lets the completion finish before
    // its event and the hidden interactable are checked.
    RunUntil(engine::Time::Time() + 1.5f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(bridge->interactable->ActiveSelf());
    bridge->OnInteractionExit(player);
    ReloadSaves();
    EXPECT_TRUE(Save::GameData().CurrentLevelData()->GetConstructionSaveData(3)->Completed());
    EXPECT_EQ(Held(ResourceType::Wood), 6);

    // At every later load the site is completed at once and says so again.
    Construction* again = MakeConstruction(31, 3, {{{wood, 10}}, {{wood, 4}, {rock, 2}}});
    int later = 0;
    // Subscribed before Start, because a completed site raises the event during Start and a later
    // subscriber would miss it.
    auto laterToken = again->onCompleted.Subscribe([&] { ++later; });
    Start(again, planet.level);
    EXPECT_TRUE(again->Completed());
    EXPECT_EQ(later, 1);
}

TEST_F(ConstructionTest, ThePortionGrowsWithTheStreakAndAPauseResetsIt) {
    Construction* bridge = Bridge();
    Player* player = MakeHolder(30, axe);
    Save::ItemData().AddResource(ResourceType::Wood, 30, true);
    TesmonGameConfig config;
    // With no cooldown, interactions one step apart both count, so only the pause can break the
    // streak.
    config.cooldownConstruct = 0;
    Remotes::SetConfig(config);
    bridge->Interact(player);
    EXPECT_EQ(bridge->InteractionStreak(), 1);
    EXPECT_EQ(Sent(bridge, ResourceType::Wood), 1);  // a curve near 0 still sends 1
    Step();
    bridge->Interact(player);
    EXPECT_EQ(bridge->InteractionStreak(), 2);
    RunUntil(engine::Time::Time() + 1.1f);
    bridge->Interact(player);
    // The interaction after the pause counts itself, so the streak restarts at 1 and not at 0.
    EXPECT_EQ(bridge->InteractionStreak(), 1);
    // The configuration is set through a static call and would outlive this test. The checks above
    // do not return early, so this line runs even when one fails.
    Remotes::SetConfig(TesmonGameConfig());
}

TEST_F(ConstructionTest, LeavingSavesTheSentAmountsThatAReloadRestoresAsArrived) {
    Construction* bridge = Bridge();
    Player* player = MakeHolder(30, axe);
    Save::ItemData().AddResource(ResourceType::Wood, 4, true);
    bridge->Construct(player, wood, 4);
    bridge->OnInteractionExit(player);
    ReloadSaves();
    Construction* reloaded = Start(MakeConstruction(31, 3, {{{wood, 10}}, {{wood, 4}, {rock, 2}}}), planet.level);
    EXPECT_EQ(reloaded->CurrentStage(), 0);
    EXPECT_EQ(Sent(reloaded, ResourceType::Wood), 4);
    // Nothing is in flight after a reload, so the sent amount must come back as arrived or the
    // stage would wait for wood that never lands.
    EXPECT_EQ(Arrived(reloaded, ResourceType::Wood), 4);
    EXPECT_EQ(reloaded->UI()->requirementsText->text(), "4<size=50%>/10</size><sprite=\"Wood\" index=0>");
    EXPECT_EQ(Held(ResourceType::Wood), 0);
}

TEST_F(ConstructionTest, ALockedSiteIsHiddenUntilUnlockedAndTheUnlockIsSaved) {
    Construction* site = MakeConstruction(30, 9, {{{wood, 1}}});
    // Set before Start, which applies the locked state by hiding the site.
    site->unlockedInitially = false;
    Start(site, planet.level);
    EXPECT_FALSE(site->gameObject()->ActiveSelf());
    site->Unlock();
    EXPECT_TRUE(site->gameObject()->ActiveSelf());
    ReloadSaves();
    EXPECT_TRUE(Save::GameData().CurrentLevelData()->GetConstructionSaveData(9)->Unlocked());
}

TEST_F(ConstructionTest, ARefineryWaitsForItsShell) {
    Construction* shell = Start(MakeConstruction(30, 11, {{{wood, 1}}}), planet.level);
    Refinery* refinery = MakeRefinery(saw, 30, 12);
    // The link is made before Start so that the refinery begins inactive; the true enables the
    // optional value.
    refinery->connectedConstruction = Optional<engine::Ref<Construction>>(engine::Ref<Construction>(shell), true);
    Start(refinery, planet.level);
    EXPECT_FALSE(refinery->Active());
    EXPECT_FALSE(refinery->interactable->ActiveSelf());
    Save::ItemData().AddResource(ResourceType::Wood, 1, true);
    // One wood fills the only stage. The wait that follows gives it time to arrive, complete the
    // shell and activate the refinery.
    shell->Construct(MakeHolder(30, axe), wood, 1);
    RunUntil(engine::Time::Time() + 1.5f);
    EXPECT_TRUE(shell->Completed());
    EXPECT_TRUE(refinery->Active());
    EXPECT_TRUE(refinery->interactable->ActiveSelf());
}

}  // namespace
}  // namespace economytest
