/*
 * Checks the static hub of game events: Initialize puts a new set in place and Events returns the
 * set that is current. Some events stand alone, others fill arrays with one slot for each
 * resource, tool or armor type, indexed by the value of the enum. Each test calls Initialize
 * before it listens, because the hub outlives a test and its listeners refer to that test's local
 * variables. After a replacement the set has to be fetched again through Events.
 */
#include "core/EventManager.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Collects addresses and skips empty slots, so the size reaches N only if every slot is filled and
// none shares its event. Four slots of which two hold the same event would give 3.
template <std::size_t N>
std::set<const engine::Event<>*> DistinctSlots(const std::array<std::unique_ptr<engine::Event<>>, N>& slots) {
    std::set<const engine::Event<>*> distinct;
    for (const auto& slot : slots)
        if (slot) distinct.insert(slot.get());
    return distinct;
}

TEST(EventManagerTest, InitializeGivesEveryPerTypeSlotAnEventOfItsOwn) {
    const EventManager::GameEvents fresh;  // as the first use of the hub makes it: empty slots
    EXPECT_TRUE(DistinctSlots(fresh.RefreshResources()).empty());
    EXPECT_TRUE(DistinctSlots(fresh.RefreshTools()).empty());
    EXPECT_TRUE(DistinctSlots(fresh.RefreshArmors()).empty());

    EventManager::Initialize();
    EventManager::GameEvents& events = EventManager::Events();
    EXPECT_EQ(DistinctSlots(events.RefreshResources()).size(), 32u);
    EXPECT_EQ(DistinctSlots(events.RefreshTools()).size(), 4u);
    EXPECT_EQ(DistinctSlots(events.RefreshArmors()).size(), 3u);

    // Only the crab slot is raised; a wood count above 0 would mean that the two indices lead to
    // one event.
    int wood = 0, crab = 0;
    events.RefreshResources()[static_cast<int>(ResourceType::Wood)]->AddListener([&] { ++wood; });
    events.RefreshResources()[static_cast<int>(ResourceType::Crab)]->AddListener([&] { ++crab; });
    events.RefreshResources()[static_cast<int>(ResourceType::Crab)]->Invoke();
    EXPECT_EQ(wood, 0);
    EXPECT_EQ(crab, 1);
}

TEST(EventManagerTest, ListenersOfAnEarlierSetAreDroppedByInitialize) {
    EventManager::Initialize();
    int calls = 0;
    // One listener is held by a token and the next is added without one, so both ways of listening
    // are tested against the replacement.
    engine::Subscription token = EventManager::Events().OnGameUnPaused().Subscribe([&] { ++calls; });
    EventManager::Events().RefreshTools()[static_cast<int>(ToolType::Axe)]->AddListener([&] { ++calls; });
    EventManager::Events().OnGameUnPaused().Invoke();
    EXPECT_EQ(calls, 1);

    EventManager::Initialize();
    // Both raises go through Events again and so reach the new set; the count stays at the 1 from
    // before.
    EventManager::Events().OnGameUnPaused().Invoke();
    EventManager::Events().RefreshTools()[static_cast<int>(ToolType::Axe)]->Invoke();
    EXPECT_EQ(calls, 1);
    token.Release();  // the token outlives its set safely
}

TEST(EventManagerTest, ArgumentsReachListenersInSubscriptionOrder) {
    EventManager::Initialize();
    EventManager::GameEvents& events = EventManager::Events();
    std::vector<int> order;
    std::vector<ResourceType> seen;
    events.OnActiveResourcesChanged().AddListener([&](const std::vector<ResourceType>& types) {
        order.push_back(1);
        // Copied, because the argument is a temporary that is gone once the Invoke statement ends.
        seen = types;
    });
    events.OnActiveResourcesChanged().AddListener([&](const std::vector<ResourceType>&) { order.push_back(2); });
    events.OnActiveResourcesChanged().Invoke({ResourceType::Wood, ResourceType::Plank});
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(seen, (std::vector<ResourceType>{ResourceType::Wood, ResourceType::Plank}));

    // The starting values differ from the ones raised below, so a listener that is not called
    // shows up.
    bool entered = false;
    ToolType equipped = ToolType::None;
    ArmorType worn = ArmorType::None;
    events.OnRefineryInteractionChanged().AddListener([&](bool onEnter) { entered = onEnter; });
    events.OnToolEquipped().AddListener([&](ToolType type) { equipped = type; });
    events.OnArmorEquipped().AddListener([&](ArmorType type) { worn = type; });
    events.OnRefineryInteractionChanged().Invoke(true);
    events.OnToolEquipped().Invoke(ToolType::Sword);
    events.OnArmorEquipped().Invoke(ArmorType::Helmet);
    EXPECT_TRUE(entered);
    EXPECT_EQ(equipped, ToolType::Sword);
    EXPECT_EQ(worn, ArmorType::Helmet);
    events.GraphicsQualityChanged().Invoke();  // raising without listeners does nothing
}

TEST(EventManagerTest, AListenerMayReplaceTheSetWhileItsEventRaises) {
    EventManager::Initialize();
    int later = 0;
    // Added first, so the set is replaced while the second listener is still waiting for its turn
    // in the same raise.
    EventManager::Events().StartGameSequenceFinished().AddListener([] { EventManager::Initialize(); });
    EventManager::Events().StartGameSequenceFinished().AddListener([&] { ++later; });
    EventManager::Events().StartGameSequenceFinished().Invoke();
    EXPECT_EQ(later, 1);  // the raise that began finishes over the listeners it began with
    EventManager::Events().StartGameSequenceFinished().Invoke();
    EXPECT_EQ(later, 1);  // the new set has none of them
}

}  // namespace
