/*
 * Requests and frame updates share one deadline, pendingActionTime. Only an immediate run moves it
 * forward, so a request after a delayed run starts at once.
 */
#include "foundation/FirstLastCallBatcher.h"

#include "engine/core/Time.h"

#include <utility>

void FirstLastCallBatcher::BatchExecute(std::function<void()> action) {
    const float now = engine::Time::Time();
    if (now >= pendingActionTime) {
        // Drops an older waiting action, which this newer request replaces.
        isActionPending = false;
        pendingActionTime = now + batchTime;
        action();
        return;
    }
    pendingAction = std::move(action);
    isActionPending = true;
}

void FirstLastCallBatcher::OnUpdate() {
    if (!isActionPending || engine::Time::Time() < pendingActionTime) return;
    isActionPending = false;
    // Cleared before it runs: this run is its last use.
    std::function<void()> action = std::exchange(pendingAction, nullptr);
    action();
}
