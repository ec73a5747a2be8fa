#pragma once
// The one global event hub, through which parts of the game tell each other about game-wide
// happenings without knowing each other. Raisers call Invoke on a member of `Events()`; listeners
// subscribe when their object is created or initialised and keep the token while they listen.
// `Initialize` replaces the whole set at the start of every load sequence, which drops every
// listener of the previous scene. Always reach the set through `Events()`: a reference to the set
// must not be kept across `Initialize`. Main thread only.

#include "engine/core/Event.h"
#include "features/economy/ArmorType.h"
#include "features/economy/ResourceType.h"
#include "features/economy/ToolType.h"

#include <array>
#include <memory>
#include <vector>

class EventManager {
public:
    class GameEvents {
    public:
        using Signal = engine::Event<>;
        // One slot per value of an enumeration, indexed by the value; empty until Initialize.
        template <int N>
        using Slots = std::array<std::unique_ptr<Signal>, N>;

        GameEvents() = default;
        GameEvents(const GameEvents&) = delete;
        GameEvents& operator=(const GameEvents&) = delete;

        Signal& OnPlayerRespawn() { return onPlayerRespawn; }
        Signal& OnAppPaused() { return onAppPaused; }
        Signal& OnAppUnPaused() { return onAppUnPaused; }
        Signal& OnGamePaused() { return onGamePaused; }
        Signal& OnGameUnPaused() { return onGameUnPaused; }
        Signal& StartGameSequenceStarted() { return startGameSequenceStarted; }
        Signal& StartGameSequenceFinished() { return startGameSequenceFinished; }
        Signal& GameOverSequenceStarted() { return gameOverSequenceStarted; }
        Signal& GameOverSequenceFinished() { return gameOverSequenceFinished; }
        Signal& LevelCompleteSequenceStarted() { return levelCompleteSequenceStarted; }
        Signal& LevelCompleteSequenceFinished() { return levelCompleteSequenceFinished; }
        Signal& ChangeLevelSequenceStarted() { return changeLevelSequenceStarted; }
        Signal& ChangeLevelSequenceFinished() { return changeLevelSequenceFinished; }
        Signal& CargolineInitialized() { return cargolineInitialized; }
        Signal& GraphicsQualityChanged() { return graphicsQualityChanged; }  // never raised
        const Slots<RESOURCE_TYPE_COUNT>& RefreshResources() const { return refreshResources; }
        engine::Event<const std::vector<ResourceType>&>& OnActiveResourcesChanged() { return onActiveResourcesChanged; }
        engine::Event<bool>& OnRefineryInteractionChanged() { return onRefineryInteractionChanged; }
        const Slots<TOOL_TYPE_COUNT>& RefreshTools() const { return refreshTools; }
        engine::Event<ToolType>& OnToolEquipped() { return onToolEquipped; }
        Signal& OnToolUpgradeNeeded() { return onToolUpgradeNeeded; }
        const Slots<ARMOR_TYPE_COUNT>& RefreshArmors() const { return refreshArmors; }
        engine::Event<ArmorType>& OnArmorEquipped() { return onArmorEquipped; }
        Signal& GuidanceDeactivated() { return guidanceDeactivated; }

    private:
        friend class EventManager;

        Signal onPlayerRespawn;
        Signal onAppPaused;
        Signal onAppUnPaused;
        Signal onGamePaused;
        Signal onGameUnPaused;
        Signal startGameSequenceStarted;
        Signal startGameSequenceFinished;
        Signal gameOverSequenceStarted;
        Signal gameOverSequenceFinished;
        Signal levelCompleteSequenceStarted;
        Signal levelCompleteSequenceFinished;
        Signal changeLevelSequenceStarted;
        Signal changeLevelSequenceFinished;
        Signal cargolineInitialized;
        Signal graphicsQualityChanged;
        Slots<RESOURCE_TYPE_COUNT> refreshResources;
        engine::Event<const std::vector<ResourceType>&> onActiveResourcesChanged;
        engine::Event<bool> onRefineryInteractionChanged;
        Slots<TOOL_TYPE_COUNT> refreshTools;
        engine::Event<ToolType> onToolEquipped;
        Signal onToolUpgradeNeeded;
        Slots<ARMOR_TYPE_COUNT> refreshArmors;
        engine::Event<ArmorType> onArmorEquipped;
        Signal guidanceDeactivated;
    };

    // The current set. Before the first Initialize it is a set whose per-type slots are empty.
    static GameEvents& Events();

    // Replaces the set with a new one whose per-type slots each hold an event of their own.
    static void Initialize();

private:
    static std::unique_ptr<GameEvents>& Current();
};
