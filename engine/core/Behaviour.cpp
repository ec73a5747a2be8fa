/*
 * Turns changes of the enabled flag and of the object's active state into lifecycle callbacks.
 * Both kinds of change lead to Refresh, which compares what should run with `running` and calls
 * Awake, OnEnable or OnDisable to close the gap, keeping the runner's update and start lists in
 * step. Destruction takes its own path through DisableBeforeDestroy and RunDestroyCallbacks.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/BehaviourRunner.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

using detail::BehaviourRunner;

void Behaviour::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    Refresh();
}

bool Behaviour::IsActiveAndEnabled() const { return enabled && gameObject()->ActiveInHierarchy(); }

void Behaviour::Refresh() {
    // Inside Awake the outer call decides once Awake has returned, so OnEnable always follows it.
    if (IsDestroyed() || awaking) return;
    if (!gameObject()->ActiveInHierarchy()) {
        if (running) StopRunning();
        return;
    }
    if (!awoken) {
        // Awake may destroy this behaviour, so the reference is tested before any member is
        // touched again.
        Ref<Behaviour> self(this);
        awoken = true;
        awaking = true;
        BehaviourRunner::SafeCall(this, &Behaviour::Awake);
        if (!self) return;
        awaking = false;
        if (IsDestroyed()) return;
        // Awake may have changed the state; decide again from what it is now.
        if (!gameObject()->ActiveInHierarchy()) return;
    }
    const bool shouldRun = enabled;
    if (shouldRun && !running) {
        // Set before OnEnable, so a callback that disables the behaviour again finds it running
        // and gets a matching OnDisable.
        running = true;
        BehaviourRunner::Main().Add(this);
        if (!started) BehaviourRunner::Main().QueueStart(this);
        BehaviourRunner::SafeCall(this, &Behaviour::OnEnable);
    } else if (!shouldRun && running) {
        StopRunning();
    }
}

void Behaviour::StopRunning() {
    running = false;
    BehaviourRunner::Main().Remove(this);
    BehaviourRunner::Main().UnqueueStart(this);
    Ref<Behaviour> self(this);
    BehaviourRunner::SafeCall(this, &Behaviour::OnDisable);
    if (self) StopRoutines();
}

void Behaviour::HierarchyActiveChanged() {
    Ref<Behaviour> self(this);
    Refresh();
    // Routines stop when the object is deactivated, also those of a disabled behaviour.
    if (self && !gameObject()->ActiveInHierarchy()) StopRoutines();
}

// Unlike StopRunning, this leaves the routines alone; RunDestroyCallbacks stops them.
void Behaviour::DisableBeforeDestroy() {
    if (!running) return;
    running = false;
    BehaviourRunner::Main().Remove(this);
    BehaviourRunner::Main().UnqueueStart(this);
    BehaviourRunner::SafeCall(this, &Behaviour::OnDisable);
}

// OnDestroy is skipped for a behaviour that was never active. The second StopRoutines catches
// anything OnDestroy itself started.
void Behaviour::RunDestroyCallbacks() {
    BehaviourRunner::Main().UnqueueStart(this);
    StopRoutines();
    if (awoken) BehaviourRunner::SafeCall(this, &Behaviour::OnDestroy);
    StopRoutines();
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
    if (IsDestroyed() || !gameObject()->ActiveInHierarchy()) {
        Debug::LogErrorFormat("Coroutine couldn't be started because the game object '{0}' is inactive!",
                              gameObject()->name);
        return {};
    }
    return RoutineScheduler::Main().Start(std::move(routine), this);
}

void Behaviour::StopCoroutine(const Coroutine& coroutine) { RoutineScheduler::Main().Stop(coroutine); }

void Behaviour::StopAllCoroutines() { StopRoutines(); }

void Behaviour::StopRoutines() { RoutineScheduler::Main().StopAll(this); }

}  // namespace engine
