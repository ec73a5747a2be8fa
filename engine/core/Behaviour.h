#pragma once
// A component with an enabled flag and the lifecycle callbacks, called by the engine in this
// order:
//   Awake        once, when the object is first active in the hierarchy (at AddComponent when it
//                already is), whether or not the behaviour is enabled
//   OnEnable     each time the behaviour starts running (enabled and object active), after Awake
//   Start        once, before the first FixedUpdate/Update after it first started running
//   FixedUpdate  each fixed step;  Update, LateUpdate  each frame (only after Start)
//   OnDisable    each time it stops running (disabled, deactivated, or destroyed while running)
//   OnDestroy    once, when it is destroyed, if Awake ran
//   OnApplicationPause(paused)  to running behaviours when the application pauses or resumes
// Within one activation each behaviour gets Awake then OnEnable before the next one, parents
// before children, components in order. An exception thrown by a callback is logged with the
// behaviour as context and the engine goes on.
//
// Routines started on a behaviour stop when it is disabled, when its object leaves the active
// hierarchy, and when it is destroyed.
//
// The trigger and collision callbacks are called by the physics engine.

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
struct Collision;

namespace detail {
class BehaviourRunner;
}

class Behaviour : public Component {
public:
    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled and on an object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Runs the routine's first step at once and resumes it every frame from then on (see
    // RoutineScheduler). On an object that is not active in the hierarchy (or being destroyed)
    // nothing starts: logged, null handle.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& coroutine);
    void StopAllCoroutines();

    virtual void OnTriggerEnter(Collider* other) { (void)other; }
    virtual void OnTriggerStay(Collider* other) { (void)other; }
    virtual void OnTriggerExit(Collider* other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnCollisionStay(const Collision& collision) { (void)collision; }
    virtual void OnCollisionExit(const Collision& collision) { (void)collision; }

protected:
    Behaviour() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }

private:
    friend class GameObject;
    friend class detail::BehaviourRunner;

    void DisableBeforeDestroy() override;
    void RunDestroyCallbacks() override;
    void HierarchyActiveChanged() override;

    // Runs Awake/OnEnable/OnDisable as the enabled flag and the object's state now ask.
    void Refresh();
    void StopRunning();
    void StopRoutines();

    bool enabled = true;
    bool awoken = false;
    bool awaking = false;
    bool started = false;
    bool running = false;  // OnEnable ran and OnDisable has not: in the update lists
    int runSlot = -1;
    int startSlot = -1;
};

}  // namespace engine
