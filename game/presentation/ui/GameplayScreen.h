#pragma once
// The screen shown while the player plays: the resource counters, the tool and armor panel, the
// joystick, and the pause and inventory buttons. It also times the periodic (non-interaction)
// interstitial: while it is open it waits for the remote delay and then shows the ad-break
// overlay, through which the idle-harvest and construction interstitials are shown too.

#include "core/remote/AdBreak.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "features/economy/ArmorType.h"
#include "features/economy/ToolType.h"
#include "presentation/ui/GameScreen.h"
#include "presentation/ui/InventoryItemPanel.h"
#include "presentation/ui/Joystick.h"
#include "presentation/ui/ResourceCounterPanel.h"

#include <limits>
#include <string>

class GameplayScreen : public GameScreen {
public:
    // Authored.
    engine::Ref<ResourceCounterPanel> resourceCounterPanel;
    engine::Ref<InventoryItemPanel> inventoryItemPanel;
    engine::Ref<::Joystick> joystick;
    engine::Ref<engine::GameObject> inventoryButtonObject;  // its button opens the resource inventory
    engine::Ref<::AdBreak> adBreak;
    engine::Ref<engine::Button> pauseButton;

    bool adBreakInitialized = false;
    float timeForNextNonInterActionAd = std::numeric_limits<float>::max();  // unscaled seconds

    GameplayScreen() { playToggleSequence = true; }

    ::Joystick* Joystick() const { return joystick.Get(); }
    ::AdBreak* AdBreak() const { return adBreak.Get(); }
    ResourceCounterPanel* ResourceCounters() const { return resourceCounterPanel.Get(); }
    InventoryItemPanel* InventoryItems() const { return inventoryItemPanel.Get(); }
    bool ADBreakStarted() const { return adBreakStarted; }
    // The running non-interaction wait, if any.
    bool WaitingForNonInteractionAd() const { return adWait.IsRunning(); }

    void Initialize() override;
    void Open() override;
    void Close() override;

    void PauseButton();
    void OpenResourceInventory();
    void RefreshResources();
    void RefreshTools(ToolType toolType);
    void RefreshArmors(ArmorType armorType);
    // Shows the ad-break overlay for an interstitial placement (empty: the non-interaction one);
    // an open resource inventory is closed first and the overlay comes 0.5 s of real time later.
    void ShowAdBreak(const std::string& interstitial);
    // Called by the overlay one second after it hid: the next periodic ad is due one delay later.
    void AdBreakHidden();

    static constexpr auto Fields();  // listed in BootTypeFields.cpp
    using FieldsInSource = void;

private:
    static engine::Routine WaitForNonInteractionAd(engine::Ref<GameplayScreen> screen);
    void StartNonInteractionWait();
    void ShowAdBreakNow(const std::string& interstitial);

    bool adBreakStarted = false;
    engine::Coroutine adWait;
};
