/*
 * Runs the in-game screen and the timer of its periodic ad break. Open refreshes the panels and
 * starts a wait coroutine on GameUI, and Close stops it. When the wait ends, ShowAdBreak puts up
 * the overlay, first closing an open resource inventory. AdBreakHidden then moves the deadline on
 * and starts the next wait, so the cycle repeats while the screen is active.
 */
#include "presentation/ui/GameplayScreen.h"

#include "core/GameManager.h"
#include "core/remote/Remotes.h"
#include "core/save/Save.h"
#include "engine/core/Time.h"
#include "foundation/CoroutineExt.h"
#include "presentation/ui/GameUI.h"
#include "presentation/ui/ResourceInventoryScreen.h"

namespace {
constexpr const char* NON_INTERACTION_PLACEMENT = "ad_interstitial_non_interaction";
}

void GameplayScreen::Initialize() {
    GameScreen::Initialize();
    Bind(pauseButton, [this] { PauseButton(); });
    // The button is looked up on the authored object; Bind skips it when the object has no Button
    // component.
    if (engine::GameObject* object = inventoryButtonObject.Get())
        Bind(engine::Ref<engine::Button>(object->GetComponent<engine::Button>()), [this] { OpenResourceInventory(); });
}

void GameplayScreen::Open() {
    // The base returns early when the screen is already open, but the rest of this method still
    // runs, so a repeated Open refreshes the panels and restarts the wait.
    GameScreen::Open();
    if (Remotes::Config().nonInteractionAdsEnabled == 1) {
        // Only the first Open sets the deadline. With a delay of 60 s, a first Open at 10 s sets
        // it to 70 s, and reopening at 50 s still waits for 70 s, so visits to other screens do
        // not postpone the ad.
        if (!adBreakInitialized) {
            timeForNextNonInterActionAd = engine::Time::UnscaledTime() + Remotes::Config().delayBetweenNonInteractionAds;
            adBreakInitialized = true;
        }
        StartNonInteractionWait();
    }
    if (ResourceCounterPanel* counters = resourceCounterPanel.Get()) counters->RefreshResources(true);
    if (InventoryItemPanel* items = inventoryItemPanel.Get()) {
        items->Initialize();
        items->RefreshTools(ToolType::None, true);
        items->RefreshArmors();
    }
    if (engine::GameObject* button = inventoryButtonObject.Get()) button->SetActive(Save::GameData().currentLevel > 0);
}

void GameplayScreen::Close() {
    // The wait runs on the GameUI object, so hiding this screen would not end it.
    if (GameUI* ui = GameUI::I(); ui && adWait) ui->StopCoroutine(adWait);
    adWait = {};
    GameScreen::Close();
}

void GameplayScreen::StartNonInteractionWait() {
    GameUI* ui = GameUI::I();
    if (!ui) return;
    // Restarted, never run twice.
    if (adWait) ui->StopCoroutine(adWait);
    adWait = ui->StartCoroutine(WaitForNonInteractionAd(engine::Ref<GameplayScreen>(this)));
}

engine::Routine GameplayScreen::WaitForNonInteractionAd(engine::Ref<GameplayScreen> screen) {
    engine::WaitUntil due{[screen] {
        // A destroyed screen also ends the wait, so the coroutine can resume and return instead of
        // polling for good. The test comes first because the other conditions read through the
        // Ref.
        return !screen || (engine::Time::UnscaledTime() >= screen->timeForNextNonInterActionAd &&
                           Remotes::InterstitialAvailable(NON_INTERACTION_PLACEMENT) && !screen->adBreakStarted);
    }};
    co_await due;
    if (!screen) co_return;
    // The wait is over, so its handle is dropped before the overlay comes up; a later Close or
    // restart then has no finished coroutine to stop.
    screen->adWait = {};
    screen->ShowAdBreak("");
}

void GameplayScreen::PauseButton() {
    if (GameUI* ui = GameUI::I()) ui->ClickFeedback(SoundManager::ButtonType::Settings, true);
    if (GameManager* manager = GameManager::I()) manager->Pause();
}

void GameplayScreen::OpenResourceInventory() {
    if (GameUI* ui = GameUI::I()) ui->OpenScreen(GameScreenType::ResourceInventory);
}

void GameplayScreen::RefreshResources() {
    if (ResourceCounterPanel* counters = resourceCounterPanel.Get()) counters->RefreshResources(false);
}

void GameplayScreen::RefreshTools(ToolType toolType) {
    if (InventoryItemPanel* items = inventoryItemPanel.Get()) items->RefreshTools(toolType, false);
}

void GameplayScreen::RefreshArmors(ArmorType) {
    if (InventoryItemPanel* items = inventoryItemPanel.Get()) items->RefreshArmors();
}

void GameplayScreen::ShowAdBreakNow(const std::string& interstitial) {
    adBreakStarted = true;
    if (::AdBreak* overlay = adBreak.Get()) overlay->Show(interstitial);
}

void GameplayScreen::ShowAdBreak(const std::string& interstitial) {
    GameUI* ui = GameUI::I();
    ::ResourceInventoryScreen* inventory = ui ? ui->ResourceInventoryScreen() : nullptr;
    if (!inventory || !inventory->Opened()) {
        ShowAdBreakNow(interstitial);
        return;
    }
    inventory->CloseInventory();
    // The delayed call may come after the screen is destroyed, so it holds a Ref and tests it
    // rather than using a bare this.
    engine::Ref<GameplayScreen> self(this);
    CoroutineExt::StartDelayed(
        ui,
        [self, interstitial] {
            if (self) self->ShowAdBreakNow(interstitial);
        },
        0.5f, true);
}

void GameplayScreen::AdBreakHidden() {
    // The deadline moves before the new wait starts; the old one has passed and would count as due
    // at once.
    timeForNextNonInterActionAd = engine::Time::UnscaledTime() + Remotes::Config().delayBetweenNonInteractionAds;
    // A hidden screen starts no wait here; its next Open does that.
    if (Remotes::Config().nonInteractionAdsEnabled == 1 && gameObject()->ActiveInHierarchy()) StartNonInteractionWait();
    adBreakStarted = false;
}
