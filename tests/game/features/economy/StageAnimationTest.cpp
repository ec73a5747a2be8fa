// The first planet's authored animations in the booted game: a construction's stage rises and
// only its animation's event ends the stage (the last one completes the site), a reload shows the
// built stage at once; a queued refinery's units come out on its refining loop with the progress
// shown.

#include "core/assets/LevelAssetsData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "features/economy/Construction.h"
#include "features/economy/Refinery.h"
#include "features/economy/RefineryUI.h"
#include "game/core/boot/BootFixture.h"
#include "world/level/Level.h"
#include "world/pawns/Player.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

template <class T>
T* Element(Level* level, const std::string& name) {
    for (const auto& object : level->LevelElementObjects())
        if (object && object->name == name) return object->GetComponent<T>();
    return nullptr;
}

bool Shown(Construction* site, const char* stage) {
    engine::Transform* t = site->transform();
    for (int i = 0; i < t->ChildCount(); ++i)
        if (t->GetChild(i)->gameObject()->name == stage) return t->GetChild(i)->gameObject()->ActiveSelf();
    return false;
}

// Pays the current stage of the site in full and lets the objects arrive.
void PayStage(Construction* site, Player* player) {
    for (const ResourceInfo& entry : site->StageRequirements()[static_cast<std::size_t>(site->CurrentStage())].resources) {
        Save::ItemData().AddResource(entry.resourceData->Type(), entry.amount, true);
        site->Construct(player, entry.resourceData.Get(), entry.amount);
    }
}

TEST_F(BootTest, AConstructionStageRisesAndItsAnimationEndsTheStage) {
    StartPlaying();
    Level* level = LevelManager::I()->CurrentLevel();
    Construction* bridge = Element<Construction>(level, "Bridge");
    ASSERT_NE(bridge, nullptr);
    ASSERT_EQ(bridge->StageCount(), 2);
    Player* player = level->Player();
    EXPECT_TRUE(Shown(bridge, "Stage0"));
    EXPECT_FALSE(Shown(bridge, "Stage1"));

    PayStage(bridge, player);
    StepSeconds(0.9f);  // the objects fly in (0.85 s)
    EXPECT_EQ(bridge->CurrentStage(), 1);
    EXPECT_FALSE(bridge->InteractionAvailable()) << "the stage is rising";
    EXPECT_TRUE(Shown(bridge, "Stage1"));
    EXPECT_FALSE(Shown(bridge, "Stage0"));
    StepSeconds(1);
    EXPECT_TRUE(bridge->InteractionAvailable()) << "the animation's event ended the stage";
    EXPECT_FALSE(bridge->Completed());

    PayStage(bridge, player);
    StepSeconds(0.9f);
    EXPECT_FALSE(bridge->Completed()) << "completed by the last stage's animation, not before";
    StepSeconds(1);
    EXPECT_TRUE(bridge->Completed());
    EXPECT_TRUE(Shown(bridge, "Stage2"));
    EXPECT_FALSE(Shown(bridge, "Stage1"));
}

TEST_F(BootTest, AReloadedSiteShowsItsBuiltStageAtOnce) {
    StartPlaying();
    Level* level = LevelManager::I()->CurrentLevel();
    Construction* bridge = Element<Construction>(level, "Bridge");
    ASSERT_NE(bridge, nullptr);
    PayStage(bridge, level->Player());
    StepSeconds(2);
    ASSERT_EQ(bridge->CurrentStage(), 1);

    // The level again, as the next run loads it from the save.
    boot.reset();
    Clean();
    StartPlaying();
    level = LevelManager::I()->CurrentLevel();
    bridge = Element<Construction>(level, "Bridge");
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->CurrentStage(), 1);
    Step(3);
    EXPECT_TRUE(Shown(bridge, "Stage1")) << "skipped to the built stage";
    EXPECT_TRUE(bridge->InteractionAvailable());
}

TEST_F(BootTest, AQueuedRefineryRefinesOnItsLoopWithItsProgressShown) {
    StartPlaying();
    Level* level = LevelManager::I()->CurrentLevel();
    Refinery* saw = Element<Refinery>(level, "WoodRefinery");
    ASSERT_NE(saw, nullptr);
    RefineryUI* ui = saw->UI();
    Save::ItemData().AddResource(ResourceType::Wood, 100, true);
    ui->UpdateProducts();
    saw->Refine(level->Player(), ui->Requirements(), 2);
    StepSeconds(1.5f);  // paid objects arrived, the loop half through
    ASSERT_EQ(saw->AmountQueued(), 2) << "planks " << Save::ItemData().GetResource(ResourceType::Plank, false)->amount << " wood " << Save::ItemData().GetResource(ResourceType::Wood, false)->amount;
    engine::Image* bar = ui->productsProgressBar.Get();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->gameObject()->ActiveSelf());
    EXPECT_GT(bar->FillAmount(), 0.1f);
    const int planks = Save::ItemData().GetResource(ResourceType::Plank, false)->amount;
    StepSeconds(5);  // two loops of 3 s from the order
    EXPECT_EQ(saw->AmountQueued(), 0);
    EXPECT_GT(Save::ItemData().GetResource(ResourceType::Plank, false)->amount, planks);
    StepSeconds(0.2f);
    EXPECT_FALSE(bar->gameObject()->ActiveSelf()) << "no progress while idle";
}

}  // namespace
}  // namespace qv::test
