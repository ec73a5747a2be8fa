#include "core/EventManager.h"

#include <utility>

namespace {

template <std::size_t N>
void Fill(std::array<std::unique_ptr<engine::Event<>>, N>& slots) {
    for (auto& slot : slots) slot = std::make_unique<engine::Event<>>();
}

}  // namespace

std::unique_ptr<EventManager::GameEvents>& EventManager::Current() {
    static std::unique_ptr<GameEvents> current = std::make_unique<GameEvents>();
    return current;
}

EventManager::GameEvents& EventManager::Events() { return *Current(); }

void EventManager::Initialize() {
    auto events = std::make_unique<GameEvents>();
    Fill(events->refreshResources);
    Fill(events->refreshTools);
    Fill(events->refreshArmors);
    // The old set goes only after the new one is in place, so a listener that calls Initialize
    // while the old set raises an event finds the new set.
    std::unique_ptr<GameEvents> old = std::exchange(Current(), std::move(events));
}
