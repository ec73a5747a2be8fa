// The player's resource guide in the booted game: held by the level, shown by a request, its
// arrow turning toward the nearest node of the type, hidden on arrival; with no node of the type
// left it leads to a refinery that makes the resource, and with neither it never shows.

#include "core/EventManager.h"
#include "features/economy/PickupObject.h"
#include "features/economy/Refinery.h"
#include "features/economy/Resource.h"
#include "features/economy/ResourceGuide.h"
#include "game/core/boot/BootFixture.h"
#include "world/level/Level.h"
#include "world/pawns/PawnSkin.h"
#include "world/pawns/Player.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

class GuideTest : public BootTest {
protected:
    Level* level = nullptr;
    Player* player = nullptr;
    ResourceGuide* guide = nullptr;
    int deactivations = 0;
    engine::Subscription deactivated;

    void SetUp() override {
        BootTest::SetUp();
        StartPlaying();
        level = LevelManager::I()->CurrentLevel();
        ASSERT_NE(level, nullptr);
        player = level->Player();
        ASSERT_NE(player, nullptr);
        guide = player->GetResourceGuide();
        ASSERT_NE(guide, nullptr) << "the player prefab carries the guide";
        deactivated = EventManager::Events().GuidanceDeactivated().Subscribe([this] { ++deactivations; });
    }

    void Guide(ResourceType type) { guide->Activate(player->Skin()->transform(), player->Skin()->BillboardPoint(), type); }
    bool ArrowShown() const { return guide->arrowPivot->gameObject()->ActiveInHierarchy(); }
    // Puts the player at `point` on the planet's surface (its own height above the centre).
    void MovePlayerTo(engine::Vector3 point) {
        const float radius = player->transform()->Position().Magnitude();
        player->transform()->SetPosition(point.Normalized() * radius);
    }
};

TEST_F(GuideTest, TheArrowPointsToTheNearestNodeAndHidesOnArrival) {
    EXPECT_EQ(guide->transform()->Parent(), level->transform()) << "the level holds the guide";
    EXPECT_FALSE(ArrowShown());

    Guide(ResourceType::Rock);
    ASSERT_TRUE(guide->Active());
    EXPECT_TRUE(ArrowShown());
    ASSERT_NE(guide->PreviewObject(), nullptr) << "the rock's pickup is shown as the preview";
    ASSERT_NE(guide->Target(), nullptr);
    Resource* node = guide->Target()->gameObject()->GetComponent<Resource>();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->ResourceData()->Type(), ResourceType::Rock);

    StepSeconds(1);  // the arrow turns toward the node in the player's plane
    ASSERT_TRUE(guide->Active());
    const engine::Vector3 up = player->Skin()->transform()->Up();
    const engine::Vector3 toNode =
        engine::Vector3::ProjectOnPlane(node->transform()->Position() - player->Skin()->transform()->Position(), up).Normalized();
    EXPECT_GT(engine::Vector3::Dot(guide->arrowPivot->Forward(), toNode), 0.95f);

    MovePlayerTo(node->transform()->Position());
    StepSeconds(0.3f);
    EXPECT_FALSE(guide->Active()) << "arrived";
    EXPECT_FALSE(ArrowShown());
    EXPECT_GE(deactivations, 1);
}

TEST_F(GuideTest, WithoutANodeLeftItLeadsToARefineryThatMakesTheResourceElseNowhere) {
    while (Resource* node = level->GetClosestResource(player->transform()->Position(), ResourceType::Rock, true)) node->Gather(player, 1e6f);
    const int before = deactivations;
    Guide(ResourceType::Rock);  // every rock depleted, and no refinery makes rock
    EXPECT_FALSE(guide->Active());
    EXPECT_FALSE(ArrowShown());
    EXPECT_EQ(deactivations, before + 1);

    Guide(ResourceType::Plank);  // no plank nodes: the wood refinery makes planks
    ASSERT_TRUE(guide->Active());
    EXPECT_TRUE(ArrowShown());
    ASSERT_NE(guide->Target(), nullptr);
    Refinery* refinery = guide->Target()->gameObject()->GetComponent<Refinery>();
    ASSERT_NE(refinery, nullptr);
    EXPECT_EQ(refinery->RefineryData()->RefineryType(), RefineryType::Wood);
}

}  // namespace
}  // namespace qv::test
