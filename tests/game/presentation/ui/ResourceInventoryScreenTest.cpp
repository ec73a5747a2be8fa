// The paged resource inventory in the booted game scene: pages, dots and buttons, the order of the
// tiles, swiping, selection and the camera zoom.

#include "core/EventManager.h"
#include "core/assets/LevelAssetsData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventData.h"
#include "features/economy/ResourceGuide.h"
#include "game/core/boot/BootFixture.h"
#include "presentation/camera/CameraManager.h"
#include "presentation/camera/GameCamera.h"
#include "presentation/ui/GameplayScreen.h"
#include "presentation/ui/ResourceInventoryScreen.h"
#include "world/level/Level.h"
#include "world/pawns/Player.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

// Puts the inventory into a known state and checks its tiles, pages, guide, camera and closing
// against it. Play comes first in each test on this fixture: it boots a new game, marks which
// types are listed and hands out the owned ones. OpenInventory then goes through the gameplay
// screen and steps ten frames. Inventory looks the screen up at each call, because a new Play
// replaces the game that earlier pointers led into. The slot positions at the end are tested as
// plain arithmetic, without a game.
class InventoryTest : public BootTest {
protected:
    // A fresh game on its first level, with the player owning `owned` (one each of the first
    // types) and only `listed` types marked for the inventory.
    void Play(int listed, int owned) {
        // The old game is let go before the clean-up and the new start, so that a test can call
        // Play several times, each from a fresh state.
        boot.reset();
        Clean();
        StartPlaying();
        LevelAssetsData* catalogue = AssetManager::I()->LevelAssetsData();
        for (int t = 1; t < RESOURCE_TYPE_COUNT; ++t) {
            ResourceData* data = catalogue->GetResourceData(static_cast<ResourceType>(t));
            ASSERT_NE(data, nullptr) << t;
            // Written for each type, true or false, so no mark from an earlier setup remains.
            data->showInInventory = t <= listed;
            // Type t comes with the amount t, type 3 with 3 for instance; those above owned get
            // nothing.
            if (t <= owned) Save::ItemData().AddResource(static_cast<ResourceType>(t), t, false);
        }
    }
    static ResourceInventoryScreen* Inventory() { return GameUI::I()->ResourceInventoryScreen(); }
    static void OpenInventory() {
        GameUI::I()->GameplayScreen()->OpenResourceInventory();
        Step(10);
    }
    static int ActivePointers() {
        int n = 0;
        for (const auto& pointer : Inventory()->PagePointers()) n += pointer->gameObject()->ActiveSelf();
        return n;
    }
};

TEST_F(InventoryTest, PagesDotsAndButtonsFollowWhatIsListedAndOwned) {
    struct Case {
        int listed, owned;
        std::size_t pages, pointers;
        int activePointers;
        bool next;
    };
    // Listed types set the number of pages, 25 / 20 rounded up to 2, and that decides whether dots
    // exist. Owned types decide whether the dots and the next button show: 21 spill onto the
    // second page, 7 don't.
    const Case cases[] = {
        {25, 21, 2, 2, 2, true},   // two pages of owned tiles
        {25, 7, 2, 2, 0, false},   // seven owned: one page in use, no dots, no buttons
        {20, 20, 1, 0, 0, false},  // one page, no dots
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.listed << " listed, " << c.owned << " owned");
        Play(c.listed, c.owned);
        OpenInventory();
        ResourceInventoryScreen* screen = Inventory();
        ASSERT_TRUE(screen->Opened());
        EXPECT_EQ(screen->ItemsPerPage(), 20);
        EXPECT_EQ(screen->Pages().size(), c.pages);
        EXPECT_EQ(screen->PagePointers().size(), c.pointers);
        EXPECT_EQ(screen->AvailableResourceTypes().size(), static_cast<std::size_t>(c.listed));
        EXPECT_EQ(screen->ActiveItemCount(), c.owned);
        EXPECT_EQ(ActivePointers(), c.activePointers);
        EXPECT_FALSE(screen->previousPageButtonObject->ActiveSelf());
        EXPECT_EQ(screen->nextPageButtonObject->ActiveSelf(), c.next);
        // Owned tiles fill the first places without gaps.
        int visibleOnFirstPage = 0;
        // Only active tiles placed under the first page count: with 21 owned that is 20, with 7
        // owned it is 7.
        for (const auto& item : screen->AllResourceItems())
            if (item->gameObject()->ActiveSelf() && item->transform()->Parent() == screen->Pages()[0]->transform()) ++visibleOnFirstPage;
        EXPECT_EQ(visibleOnFirstPage, std::min(c.owned, 20));
    }
}

TEST_F(InventoryTest, OwnedTilesComeFirstThisPlanetsFirstAndFollowTheirAmounts) {
    Play(30, 0);
    LevelManager::I()->CurrentLevel()->resourceTypesOnPlanet = {ResourceType::Ruby, ResourceType::Wood};
    Save::ItemData().AddResource(ResourceType::Rock, 2, false);
    Save::ItemData().AddResource(ResourceType::Ruby, 4, false);
    OpenInventory();
    ResourceInventoryScreen* screen = Inventory();
    const auto& items = screen->AllResourceItems();
    // Reads the list through a reference, so it gives the new order after a reopening.
    const auto order = [&items](std::size_t n) {
        std::vector<ResourceType> types;
        for (std::size_t i = 0; i < n; ++i) types.push_back(items[i]->ResourceType());
        return types;
    };
    ASSERT_GE(items.size(), 4u);
    // Owned types lead, and within the owned and the unowned the planet's own come first: Ruby (4,
    // here), Rock (2, elsewhere), then Wood (none, here) and Plank (none, elsewhere).
    EXPECT_EQ(order(4), (std::vector<ResourceType>{ResourceType::Ruby, ResourceType::Rock, ResourceType::Wood, ResourceType::Plank}));
    EXPECT_TRUE(items[0]->planetBackground->ActiveSelf());
    EXPECT_FALSE(items[0]->defaultBackground->ActiveSelf());
    EXPECT_FALSE(items[1]->planetBackground->ActiveSelf());
    EXPECT_EQ(items[0]->amountLabel->text(), "4");
    EXPECT_EQ(items[0]->RectTransform()->AnchoredPosition(), screen->AllPoints()[0]->RectTransform()->AnchoredPosition());
    EXPECT_TRUE(items[1]->gameObject()->ActiveSelf());
    EXPECT_FALSE(items[2]->gameObject()->ActiveSelf()) << "tiles of unowned resources are hidden";

    Save::ItemData().AddResource(ResourceType::Ruby, 6, true);
    EXPECT_EQ(items[0]->amountLabel->text(), "10") << "a tile follows its resource";
    screen->CloseInventory();
    StepSeconds(0.5f);
    // Wood is gained while the inventory is closed; now owned and on this planet, it passes Rock,
    // which is only owned.
    Save::ItemData().AddResource(ResourceType::Wood, 1, true);
    OpenInventory();
    EXPECT_EQ(order(3), (std::vector<ResourceType>{ResourceType::Ruby, ResourceType::Wood, ResourceType::Rock})) << "reopening sorts again";
    EXPECT_EQ(screen->ActiveItemCount(), 3);
}

TEST_F(InventoryTest, AQuickSwipeTurnsAPageAndASlowOneSettlesOnTheNearest) {
    Play(30, 30);
    OpenInventory();
    ResourceInventoryScreen* screen = Inventory();
    PageCarousel* carousel = screen->PageCarousel();
    ASSERT_EQ(carousel->GetPageCount(), 2);
    ASSERT_TRUE(carousel->Horizontal());
    engine::RectTransform* content = screen->contentRectTransform.Get();
    const auto& positions = carousel->PagePositions();
    EXPECT_EQ(content->AnchoredPosition(), positions[0]);
    // The content moves left to bring up the next page, hence the minus sign.
    EXPECT_EQ(positions[1].x - positions[0].x, -1000) << "pages one viewport apart";

    // Plays the part of a finger: the content is moved by hand between the start and the end of
    // the drag, a positive distance leading to the next page. The time stepped in between gives
    // the swipe its duration.
    const auto swipe = [&](float distance, float seconds) {
        engine::PointerEventData data;
        carousel->OnBeginDrag(data);
        carousel->OnDrag(data);
        content->SetAnchoredPosition(content->AnchoredPosition() + engine::Vector2{-distance, 0});
        StepSeconds(seconds);
        carousel->OnEndDrag(data);
    };
    // 150 of 1000 units is far from halfway, so it is the short time that turns the page.
    swipe(150, 0.2f);
    EXPECT_EQ(carousel->GetCurrentPageIndex(), 1);
    EXPECT_EQ(screen->currentPageIndex, 1);
    ASSERT_TRUE(RunUntil([carousel] { return !carousel->Lerping(); }, 120));
    EXPECT_EQ(content->AnchoredPosition(), positions[1]);

    // The same 150 in 0.5 s isn't quick: the second page is 150 away and the first 850.
    swipe(-150, 0.5f);
    EXPECT_EQ(carousel->GetCurrentPageIndex(), 1) << "too slow: back to the nearest page";
    // Added to the 150 not yet made up, 600 puts the content 750 from the second page and 250 from
    // the first.
    swipe(-600, 0.5f);
    EXPECT_EQ(carousel->GetCurrentPageIndex(), 0) << "past the middle the nearest page is the first";

    // 7 is past the end and becomes 1, the last of two pages, where the next button has nowhere to
    // go either.
    carousel->LerpToPage(7);
    EXPECT_EQ(carousel->GetCurrentPageIndex(), 1) << "page turns are clamped";
    screen->NextPageButton();
    EXPECT_EQ(carousel->GetCurrentPageIndex(), 1);
    EXPECT_TRUE(screen->previousPageButtonObject->ActiveSelf());
    EXPECT_FALSE(screen->nextPageButtonObject->ActiveSelf());
    EXPECT_TRUE(screen->PagePointers()[1]->activeContent->ActiveSelf());
    EXPECT_FALSE(screen->PagePointers()[0]->activeContent->ActiveSelf());
}

TEST_F(InventoryTest, PressingATileSelectsItAndPressingItAgainDeselects) {
    Play(30, 5);
    OpenInventory();
    const auto& items = Inventory()->AllResourceItems();
    ResourceInventoryItem* first = items[0].Get();
    ResourceInventoryItem* second = items[1].Get();
    first->OnItemPress();
    EXPECT_TRUE(first->Selected());
    EXPECT_TRUE(first->selectedGraphics[0]->ActiveSelf());
    EXPECT_EQ(Inventory()->SelectedItem(), first);
    second->OnItemPress();
    EXPECT_FALSE(first->Selected()) << "the selection moves";
    EXPECT_TRUE(second->Selected());
    second->OnItemPress();
    EXPECT_FALSE(second->Selected());
    // Selected again, so that the event has something to clear.
    first->OnItemPress();
    EventManager::Events().GuidanceDeactivated().Invoke();
    EXPECT_FALSE(first->Selected()) << "the guide's end deselects";
    EXPECT_EQ(Inventory()->SelectedItem(), nullptr);
}

TEST_F(InventoryTest, ATileStartsAndStopsTheGuideToItsResource) {
    Play(30, 3);
    Player* player = LevelManager::I()->CurrentLevel()->Player();
    ASSERT_NE(player, nullptr);
    ResourceGuide* guide = player->GetResourceGuide();
    ASSERT_NE(guide, nullptr) << "the player carries the guide";
    OpenInventory();
    ResourceInventoryItem* wood = nullptr;
    // Found by type, since a tile's place depends on what is owned and on the planet.
    for (const auto& item : Inventory()->AllResourceItems())
        if (item->ResourceType() == ResourceType::Wood) wood = item.Get();
    ASSERT_NE(wood, nullptr);
    wood->OnItemPress();
    EXPECT_TRUE(wood->Selected());
    EXPECT_TRUE(guide->Active()) << "the first planet has trees";
    EXPECT_EQ(guide->CurrentResourceType(), ResourceType::Wood);
    wood->OnItemPress();
    EXPECT_FALSE(wood->Selected());
    EXPECT_FALSE(guide->Active());
}

TEST_F(InventoryTest, ClosingRestoresTheCameraAndReturnsToGameplay) {
    Play(30, 3);
    GameCamera* camera = CameraManager::I()->WorldCamera();
    ASSERT_NE(camera, nullptr);
    const float fov = camera->Camera()->fieldOfView;
    Level* level = LevelManager::I()->CurrentLevel();
    // Differs from zero, so that both applying it on opening and clearing it on closing can be
    // seen.
    Inventory()->cameraOffset = {0, 2, -3};
    OpenInventory();
    EXPECT_TRUE(camera->OverrideFOV.Enabled());
    EXPECT_EQ(camera->OverrideFOV.Value(), Inventory()->cameraFov);
    EXPECT_EQ(Inventory()->PreviousFov(), fov);
    EXPECT_EQ(level->CustomCameraOffset, (engine::Vector3{0, 2, -3}));
    Inventory()->CloseInventory();
    EXPECT_FALSE(camera->OverrideFOV.Enabled()) << "the camera's own field of view applies again";
    // Besides being switched off, the override gets back the value the camera had before opening.
    EXPECT_EQ(camera->OverrideFOV.Value(), fov);
    EXPECT_EQ(level->CustomCameraOffset, engine::Vector3::Zero());
    // Gameplay is current at once, while the inventory's object stays active until its animation
    // ends, within 0.35 s.
    EXPECT_EQ(GameUI::I()->CurrentGameScreen()->type, GameScreenType::Gameplay);
    EXPECT_TRUE(Inventory()->gameObject()->ActiveSelf()) << "its close animation plays first";
    StepSeconds(0.35f);
    EXPECT_FALSE(Inventory()->gameObject()->ActiveSelf());
}

// What the player sees of opening and closing: the pages zoom in as the screen fades in, and the
// screen fades away before it goes.
TEST_F(InventoryTest, ThePagesZoomInOnOpeningAndTheScreenFadesAwayOnClosing) {
    Play(30, 3);
    // Opened directly, because OpenInventory would step ten frames and could miss the early part
    // of the zoom.
    GameUI::I()->GameplayScreen()->OpenResourceInventory();
    ResourceInventoryScreen* screen = Inventory();
    engine::Transform* pages = screen->PageCarousel()->transform();
    auto* fade = screen->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(fade, nullptr);
    Step(3);
    EXPECT_LT(pages->LocalScale().x, 0.99f) << "zooming in";
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(pages->LocalScale().x, 1);
    EXPECT_FLOAT_EQ(fade->Alpha(), 1);

    screen->CloseInventory();
    // At 0.15 s the close is under way: still active, partly faded, already shrunk. At 0.15 + 0.3
    // = 0.45 s it is gone.
    StepSeconds(0.15f);
    EXPECT_TRUE(screen->gameObject()->ActiveSelf());
    EXPECT_GT(fade->Alpha(), 0);
    EXPECT_LT(fade->Alpha(), 0.9f) << "fading away";
    EXPECT_LT(pages->LocalScale().x, 1);
    StepSeconds(0.3f);
    EXPECT_FALSE(screen->gameObject()->ActiveSelf());

    // Closing took the alpha and the scale below 1; opening has to bring both back.
    OpenInventory();
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(fade->Alpha(), 1) << "opened again, it is seen whole";
    EXPECT_FLOAT_EQ(pages->LocalScale().x, 1);
}

TEST_F(InventoryTest, AnInventoryWithoutPagesDoesNothing) {
    // Nothing is listed, so no page is made, although three types are owned.
    Play(0, 3);
    OpenInventory();
    ResourceInventoryScreen* screen = Inventory();
    EXPECT_TRUE(screen->Opened());
    EXPECT_TRUE(screen->Pages().empty());
    EXPECT_EQ(screen->PageCarousel()->GetPageCount(), 0);
    // Neither call has a page to turn to; both must return and leave the buttons hidden.
    screen->NextPageButton();
    screen->PageCarousel()->SetPage(0);
    EXPECT_FALSE(screen->nextPageButtonObject->ActiveSelf());
    EXPECT_FALSE(screen->previousPageButtonObject->ActiveSelf());
}

TEST(InventoryGrid, SlotsFillThePageWithOuterMarginsAndEqualGaps) {
    const engine::Vector2 item{170, 180}, page{1000, 800};
    struct Case {
        int row, column;
        engine::Vector2 position;
    };
    // Centres are measured from the top left, with y negative downwards. Column 0 sits at 4 + 170
    // / 2 = 89 and column 4 at 1000 - 89 = 911; the step is (911 - 89) / 4 = 205.5, so column 2 is
    // at 500. Rows run from -(10 + 180 / 2) = -100 to -700 in three steps of 200, so row 1 is at
    // -300.
    const Case cases[] = {{0, 0, {89, -100}}, {0, 4, {911, -100}}, {3, 0, {89, -700}}, {1, 2, {500, -300}}};
    for (const Case& c : cases) {
        // After the page size come four rows and five columns, then the side margin of 4 and the
        // top margin of 10.
        const engine::Vector2 p = ResourceInventoryScreen::SlotPosition(c.row, c.column, item, page, 4, 5, 4, 10);
        EXPECT_NEAR(p.x, c.position.x, 1e-3f) << c.row << "," << c.column;
        EXPECT_NEAR(p.y, c.position.y, 1e-3f) << c.row << "," << c.column;
    }
}

}  // namespace
}  // namespace qv::test
