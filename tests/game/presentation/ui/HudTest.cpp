// The gameplay HUD in the booted game scene: counters, the tool and armor panel, the joystick and
// the timing of the periodic ad break.

#include "core/EventManager.h"
#include "core/remote/Remotes.h"
#include "engine/core/GameObject.h"
#include "foundation/AnimHash.h"
#include "game/core/boot/BootFixture.h"
#include "presentation/ui/GameplayScreen.h"
#include "presentation/ui/ResourceInventoryScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <utility>
#include <string>

namespace qv::test {
namespace {

// Acts on the HUD through the item save, the event hub, remote settings and direct calls on its
// parts, and checks what the gameplay screen then shows. Tests that need other saved data or
// settings than a fresh game stop at the main menu, change them and only then start playing, so
// that they are in place when the screen opens. The rest start straight in the first level. Time
// is moved on by stepping, which lets the timed tests bracket a moment from both sides.
GameplayScreen* Gameplay() { return GameUI::I()->GameplayScreen(); }

ResourceCounter* CounterOf(ResourceType type) {
    for (const auto& counter : Gameplay()->ResourceCounters()->resourceCounters)
        if (counter && counter->Type() == type) return counter.Get();
    return nullptr;
}

bool Shown(ResourceType type) {
    // Visible alone isn't enough: the counter's object must be active too. A type without a
    // counter counts as not shown.
    ResourceCounter* counter = CounterOf(type);
    return counter && counter->gameObject()->ActiveSelf() && counter->Visible();
}

void SetRemote(const std::function<void(TesmonGameConfig&)>& change) {
    // Works on a copy and sets it back whole, so settings the change leaves alone keep their
    // values.
    TesmonGameConfig config = Remotes::Config();
    change(config);
    Remotes::SetConfig(config);
}

TEST_F(BootTest, CountersAppearPopAndHideWithTheItemSave) {
    StartPlaying();
    ResourceCounterPanel* panel = Gameplay()->ResourceCounters();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->resourceCounters.size(), 31u) << "one counter per resource type";
    EXPECT_FALSE(panel->canvas->Enabled()) << "nothing owned, nothing shown";

    Save::ItemData().AddResource(ResourceType::Wood, 1234, true);
    ResourceCounter* wood = CounterOf(ResourceType::Wood);
    EXPECT_TRUE(Shown(ResourceType::Wood));
    EXPECT_TRUE(panel->canvas->Enabled());
    // The label shortens 1234 to 1.2K and ends in the sprite tag of the resource.
    EXPECT_EQ(wood->text->text(), "1.2K<sprite=\"Wood\" index=0>");
    EXPECT_TRUE(wood->animator->GetBool(AnimHash::POP)) << "the change pops the counter";
    EXPECT_FALSE(Shown(ResourceType::Rock));

    // A refinery asks for rock the player has none of: shown only while the player stands there.
    EventManager::Events().OnActiveResourcesChanged().Invoke({ResourceType::Rock});
    EXPECT_FALSE(Shown(ResourceType::Rock));
    // The ask alone leaves rock hidden; with the interaction reported and the counters refreshed
    // it shows, even at an amount of 0.
    EventManager::Events().OnRefineryInteractionChanged().Invoke(true);
    Gameplay()->RefreshResources();
    EXPECT_TRUE(Shown(ResourceType::Rock));
    EXPECT_EQ(CounterOf(ResourceType::Rock)->text->text(), "0<sprite=\"Rock\" index=0>");
    EventManager::Events().OnRefineryInteractionChanged().Invoke(false);

    // 1234 - 1234 leaves no wood, and the refinery has just been left, so neither counter has a
    // reason to show and the whole canvas goes off.
    Save::ItemData().AddResource(ResourceType::Wood, -1234, true);
    EXPECT_FALSE(Shown(ResourceType::Wood));
    EXPECT_FALSE(wood->gameObject()->ActiveSelf());
    EXPECT_FALSE(Shown(ResourceType::Rock));
    EXPECT_FALSE(panel->canvas->Enabled());
}

// What the player sees of a counter: it grows in when its resource first comes, pops on every
// change after that and always settles at its full size.
TEST_F(BootTest, ACounterGrowsInPopsOnEachChangeAndSettlesAtFullSize) {
    StartPlaying();
    Save::ItemData().AddResource(ResourceType::Wood, 5, true);
    engine::Transform* wood = CounterOf(ResourceType::Wood)->transform();
    // Samples the counter's scale for `seconds`: the smallest and largest seen.
    const auto watch = [&](float seconds) {
        float low = std::numeric_limits<float>::max(), high = 0;
        // Time is turned into whole frames, with one sample after each.
        for (int i = 0; i < static_cast<int>(seconds / DT); ++i) {
            Step();
            low = std::min(low, wood->LocalScale().x);
            high = std::max(high, wood->LocalScale().x);
        }
        return std::pair{low, high};
    };
    const auto [inLow, inHigh] = watch(0.6f);  // shows, then pops for the first change
    EXPECT_LT(inLow, 0.5f) << "it grows in from small";
    EXPECT_GT(inHigh, 1.1f);
    EXPECT_FLOAT_EQ(wood->LocalScale().x, 1);

    // Going round twice shows that a pop can play again once the one before has settled.
    for (int change = 0; change < 2; ++change) {
        Save::ItemData().AddResource(ResourceType::Wood, 1, true);
        const auto [popLow, popHigh] = watch(0.4f);
        EXPECT_GE(popLow, 1) << "a pop only grows";
        // The tolerance allows for a peak that falls between two sampled frames.
        EXPECT_NEAR(popHigh, 1.2f, 0.03f);
        EXPECT_FLOAT_EQ(wood->LocalScale().x, 1);
        EXPECT_FLOAT_EQ(wood->LocalScale().y, 1);
    }
}

TEST_F(BootTest, AskedResourcesKeepTheNewestWithinTheCap) {
    StartPlaying();
    ResourceCounterPanel* panel = Gameplay()->ResourceCounters();
    using R = ResourceType;
    struct Case {
        const char* what;
        std::vector<R> shown, asked, expected;
    };
    const std::vector<R> six{R::Wood, R::Rock, R::Plank, R::Steel, R::Uranium, R::Sulphur};
    // With six shown, three new types make nine, so three must go: the oldest that aren't asked
    // for again. In the fourth case Rock is asked for and stays, so Wood, Plank and Steel go, and
    // the new types join at the end in the order asked.
    const Case cases[] = {
        {"empty takes the ask", {}, {R::Coin, R::Wood}, {R::Coin, R::Wood}},
        {"a lone None is replaced", {R::None}, {R::Coin}, {R::Coin}},
        {"three new drop the three oldest", six, {R::Coin, R::Azurite, R::Amethyst},
         {R::Steel, R::Uranium, R::Sulphur, R::Coin, R::Azurite, R::Amethyst}},
        {"asked-again types stay, even between removed ones", six, {R::Rock, R::Coin, R::Azurite, R::Amethyst},
         {R::Rock, R::Uranium, R::Sulphur, R::Coin, R::Azurite, R::Amethyst}},
        {"nothing new changes nothing", six, {R::Rock, R::Wood}, six},
        {"below the cap everything is kept", {R::Wood, R::Rock}, {R::Coin}, {R::Wood, R::Rock, R::Coin}},
    };
    for (const Case& c : cases) {
        panel->resourceTypesToShow = c.shown;
        panel->SetAskedResource(c.asked, false);
        EXPECT_EQ(panel->resourceTypesToShow, c.expected) << c.what;
    }
    // Three new types against a cap of 2: all of the old ones go, yet the ask is kept whole, so
    // the list may outgrow the cap.
    SetRemote([](TesmonGameConfig& config) { config.activeUIResourceCountOnCollapsed = 2; });
    panel->resourceTypesToShow = six;
    panel->SetAskedResource({R::Coin, R::Azurite, R::Amethyst}, false);
    EXPECT_EQ(panel->resourceTypesToShow, (std::vector<R>{R::Coin, R::Azurite, R::Amethyst})) << "more new types than the cap";
}

TEST_F(BootTest, ACounterHidesItselfAfterItsLastShow) {
    StartPlaying();
    Save::ItemData().AddResource(ResourceType::Wood, 3, true);
    ResourceCounter* wood = CounterOf(ResourceType::Wood);
    ASSERT_TRUE(Shown(ResourceType::Wood));
    wood->autoHideAfter = 2;
    // Hidden first, so that the Show below is a new showing and sets the timer. No frame passes
    // between reading the time and showing, which makes the exact comparison hold.
    wood->Hide(false, true);
    const float shownAt = engine::Time::Time();
    wood->Show(true, false);
    EXPECT_EQ(wood->AutoHideTime(), shownAt + 2);
    StepSeconds(1);
    wood->Show();  // visible and not forced: the hide is not moved
    EXPECT_EQ(wood->AutoHideTime(), shownAt + 2);
    // At 1 + 0.9 = 1.9 s after showing it is still up; 0.2 s more makes 2.1 s, past the limit of
    // 2.
    StepSeconds(0.9f);
    EXPECT_TRUE(wood->Visible());
    StepSeconds(0.2f);
    EXPECT_FALSE(wood->Visible());
    EXPECT_FALSE(wood->animator->GetBool(AnimHash::VISIBLE));
}

TEST_F(BootTest, TheFirstLevelHasNoToolPanelAndNoInventoryButton) {
    StartPlaying();
    EXPECT_FALSE(Gameplay()->InventoryItems()->gameObject()->ActiveSelf());
    EXPECT_FALSE(Gameplay()->inventoryButtonObject->ActiveSelf());
}

TEST_F(BootTest, ThePanelExpandsSavesItsStateAndOpensForNewArmor) {
    StartToMainMenu();
    Save::GameData().currentLevel = 1;  // later levels show the panel
    Save::GameData().panelToolsExpanded = false;
    GameManager::I()->StartGame(0);
    StepSeconds(1);
    InventoryItemPanel* panel = Gameplay()->InventoryItems();
    ASSERT_TRUE(panel->gameObject()->ActiveInHierarchy());
    EXPECT_TRUE(Gameplay()->inventoryButtonObject->ActiveSelf());
    EXPECT_FALSE(panel->expanded);
    EXPECT_TRUE(panel->openButtonObject->ActiveSelf());
    EXPECT_FALSE(panel->closeButtonObject->ActiveSelf());

    panel->PanelButton();
    EXPECT_TRUE(panel->expanded);
    EXPECT_TRUE(panel->closeButtonObject->ActiveSelf());
    EXPECT_FALSE(panel->openButtonObject->ActiveSelf());
    EXPECT_TRUE(Save::GameData().panelToolsExpanded);
    // Looks into the file itself: the press must write the save at once and not only change it in
    // memory.
    EXPECT_NE(engine::File::ReadAllText(folder.Path().string() + "/SaveData.json").text.find("\"panelToolsExpanded\":true"),
              std::string::npos);

    // Closing by the button stores false, so the armor event that follows must open the panel
    // without touching that value.
    panel->PanelButton();
    EXPECT_FALSE(panel->expanded);
    EventManager::Events().OnArmorEquipped().Invoke(ArmorType::Chestplate);
    EXPECT_TRUE(panel->expanded) << "equipping armor opens the panel";
    EXPECT_FALSE(Save::GameData().panelToolsExpanded) << "only the button stores the state";

    EventManager::Events().OnToolEquipped().Invoke(ToolType::Sword);
    EXPECT_EQ(panel->currentlyEquippedTool, ToolType::Sword);
    ASSERT_NE(panel->CurrentToolItem(), nullptr);
    EXPECT_EQ(panel->CurrentToolItem()->Type(), ToolType::Sword);
}

TEST_F(BootTest, TheJoystickFollowsTheFingerWithinItsRangeAndFades) {
    StartPlaying();
    Joystick* stick = Gameplay()->Joystick();
    const engine::Vector3 canvas = stick->CanvasSize();
    ASSERT_GT(canvas.x, 0);
    stick->knobRange = 100;
    // Input is a fraction of the screen, while positions count canvas units from the centre: x
    // gives (0.5 - 0.5) * width = 0 and y gives (0.25 - 0.5) * height, a quarter of the height
    // below.
    stick->Activate({0.5f, 0.25f, 0});
    const engine::Vector2 base = stick->backgroundRect->AnchoredPosition();
    EXPECT_NEAR(base.x, 0, 1e-3f);
    EXPECT_NEAR(base.y, -canvas.y / 4, 1e-3f);
    EXPECT_EQ(stick->knobRect->AnchoredPosition(), base);
    EXPECT_TRUE(stick->Active());

    struct Move {
        engine::Vector2 by;  // canvas units from the base
        engine::Vector2 knob;
    };
    // Within the range of 100 the knob sits at the finger: (30, -40) is 50 long. Beyond it the
    // direction stays and the length is cut: (300, 400) is 500 long and scales by 100 / 500 to
    // (60, 80).
    const Move moves[] = {{{30, -40}, {30, -40}}, {{300, 400}, {60, 80}}, {{-500, 0}, {-100, 0}}};
    for (const Move& m : moves) {
        // Turns canvas units back into the screen fractions that the joystick takes.
        stick->UpdatePosition({(base.x + m.by.x + canvas.x / 2) / canvas.x, (base.y + m.by.y + canvas.y / 2) / canvas.y, 0});
        const engine::Vector2 knob = stick->knobRect->AnchoredPosition() - base;
        EXPECT_NEAR(knob.x, m.knob.x, 1e-2f) << m.by.x;
        EXPECT_NEAR(knob.y, m.knob.y, 1e-2f) << m.by.y;
    }

    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(stick->canvasGroup->Alpha(), 1) << "faded in";
    StepSeconds(0.4f);
    stick->UpdatePosition({0.5f, 0.25f, 0});  // a held touch keeps it up
    // The wait counts from that touch: still up at 0.9 s, gone at 0.9 + 0.2 = 1.1 s. Counted from
    // the last move before it, 1.8 s would already have passed here.
    StepSeconds(0.9f);
    EXPECT_TRUE(stick->Active());
    StepSeconds(0.2f);
    EXPECT_FALSE(stick->Active());
    StepSeconds(0.6f);
    EXPECT_EQ(stick->canvasGroup->Alpha(), 0) << "faded out";
}

TEST_F(BootTest, WithoutNonInteractionAdsNoWaitRunsUntilAnAdBreakEnds) {
    StartPlaying();
    EXPECT_FALSE(Gameplay()->WaitingForNonInteractionAd());
    // The largest float means that no time is set, since the clock won't reach it.
    EXPECT_EQ(Gameplay()->timeForNextNonInterActionAd, std::numeric_limits<float>::max());
    Gameplay()->AdBreakHidden();
    // A far smaller value shows that a real time was set; the wait still isn't on, as these ads
    // aren't enabled.
    EXPECT_LT(Gameplay()->timeForNextNonInterActionAd, 1e30f);
    EXPECT_FALSE(Gameplay()->WaitingForNonInteractionAd());
}

TEST_F(BootTest, TheNonInteractionAdIsArmedOnTheFirstOpenOnlyAndShownOnceDue) {
    StartToMainMenu();
    SetRemote([](TesmonGameConfig& config) {
        config.nonInteractionAdsEnabled = 1;
        config.delayBetweenNonInteractionAds = 5;
    });
    // Taken before the start, so it is a lower bound for the opening. The due time may exceed
    // openedAt + 5 by the moment the screen takes to open, here under half a second.
    const float openedAt = engine::Time::UnscaledTime();
    GameManager::I()->StartGame(0);
    StepSeconds(1);
    GameplayScreen* screen = Gameplay();
    const float due = screen->timeForNextNonInterActionAd;
    EXPECT_GE(due, openedAt + 5);
    EXPECT_LT(due, openedAt + 5.5f);
    EXPECT_TRUE(screen->WaitingForNonInteractionAd());

    // Pausing closes the gameplay screen and unpausing opens it again, so the due time compared
    // below has been through a second open.
    GameManager::I()->Pause();
    EXPECT_FALSE(screen->WaitingForNonInteractionAd()) << "no wait while the screen is closed";
    StepSeconds(0.5f);
    GameManager::I()->Unpause();
    EXPECT_EQ(screen->timeForNextNonInterActionAd, due) << "reopening does not move the first delay";
    EXPECT_TRUE(screen->WaitingForNonInteractionAd());

    // The break has to come by itself; its start is then checked against the unscaled clock, the
    // one used for the due time.
    ASSERT_TRUE(RunUntil([screen] { return screen->ADBreakStarted(); }, 64 * 8));
    EXPECT_GE(engine::Time::UnscaledTime(), due);
    EXPECT_TRUE(screen->AdBreak()->IsUp());
}

TEST_F(BootTest, AnAdBreakAskedForInTheInventoryClosesItAndComesHalfASecondLater) {
    StartToMainMenu();
    Save::GameData().currentLevel = 1;
    GameManager::I()->StartGame(0);
    StepSeconds(1);
    GameUI::I()->OpenScreen(GameScreenType::ResourceInventory);
    Step(10);
    ResourceInventoryScreen* inventory = GameUI::I()->ResourceInventoryScreen();
    ASSERT_TRUE(inventory->Opened());
    // Asking closes the inventory at once, but the break waits: not yet at 0.45 s, started at 0.45
    // + 0.1 = 0.55 s.
    Gameplay()->ShowAdBreak("ad_interstitial_idle");
    EXPECT_FALSE(inventory->Opened());
    EXPECT_EQ(GameUI::I()->CurrentGameScreen()->type, GameScreenType::Gameplay);
    EXPECT_FALSE(Gameplay()->ADBreakStarted());
    StepSeconds(0.45f);
    EXPECT_FALSE(Gameplay()->ADBreakStarted());
    StepSeconds(0.1f);
    EXPECT_TRUE(Gameplay()->ADBreakStarted());
    EXPECT_TRUE(Gameplay()->AdBreak()->IsUp());
}

}  // namespace
}  // namespace qv::test
