/*
 * Shows effects by running one coroutine per spawn on the behaviour given to Initialize, which has
 * to be called first. The Spawn forms unpack an Effect, fill in defaults and end in the full form,
 * which checks the object and the host and starts EffectRoutine. From there the routine does the
 * rest over time: it waits, shows the object, raises the start event, waits again, raises the end
 * event and may trash the object. Play and Stop act at once on an object's particle systems and
 * start no routine.
 */
#include "core/EffectManager.h"

#include "core/TrashManager.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Debug.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"

#include <vector>

namespace {

using engine::GameObject;
using engine::ParticleSystem;
using engine::Quaternion;
using engine::Ref;
using engine::Transform;
using engine::Vector3;

// The particle systems of the object itself and of its active children.
std::vector<ParticleSystem*> SystemsOf(GameObject* object) {
    // The list is built anew on each call, so children added, removed or switched since the last
    // call are taken into account.
    std::vector<ParticleSystem*> systems = object->GetComponents<ParticleSystem>();
    Transform* transform = object->transform();
    for (int i = 0; i < transform->ChildCount(); ++i)
        transform->GetChild(i)->gameObject()->GetComponentsInChildren<ParticleSystem>(false, systems);
    return systems;
}

bool AnyAlive(GameObject* object) {
    for (ParticleSystem* system : SystemsOf(object))
        if (system->IsAlive(false)) return true;
    return false;
}

// An object of a scene, as opposed to a template (a prefab asset or a part of one).
bool IsSceneInstance(const GameObject* object) {
    // The parents are searched too, because a part of a template may have no address of its own
    // while an object above it does.
    for (const Transform* t = object->transform(); t; t = t->Parent())
        if (!engine::AssetCatalogue::AddressOf(t->gameObject()).empty()) return false;
    return true;
}

// The parameters are held by value in the coroutine's frame, as the caller has moved on by the
// time it resumes. Objects are held as Ref and tested after the waits, since they can be destroyed
// meanwhile.
engine::Routine EffectRoutine(Ref<GameObject> source, Vector3 position, Quaternion rotation, Ref<Transform> parent,
                              float delay, float duration, EffectManager::EventList onStart, EffectManager::EventList onEnd,
                              bool trashOnEnd) {
    if (delay > 0) {
        co_await engine::WaitForSeconds{delay};
    }
    if (!source) co_return;  // destroyed while the effect waited

    Transform* under = parent.Get();  // none given, or destroyed meanwhile: the scene root
    Ref<GameObject> object;
    // A scene instance becomes the shown object itself, and position and rotation are not applied
    // to it; they only place the object made from a template.
    if (IsSceneInstance(source.Get())) {
        object = source;
        if (object->transform()->Parent() != under) object->transform()->SetParent(under, true);
    } else {
        object = engine::Instantiate(source.Get(), position, rotation, under);
    }
    if (!object) co_return;

    // SetActive would change nothing on an object that is already active, so its systems are
    // restarted through Play instead.
    if (object->ActiveSelf())
        EffectManager::Play(object.Get());
    else
        object->SetActive(true);
    if (onStart) onStart->Invoke();

    // Any duration but 0 is a fixed wait, whatever the particles do. With a delay of 0.5 and a
    // duration of 2, the start event comes after about 0.5 s and the end event after about 2.5 s.
    if (duration != 0) {
        co_await engine::WaitForSeconds{duration};
    } else {
        // The Ref is tested each frame, so an object destroyed in mid-effect ends the loop instead
        // of being read.
        while (object && AnyAlive(object.Get())) {
            co_await engine::NextFrame{};
        }
        // An object without particle systems skips the loop, yet its end event still comes a frame
        // after its start event.
        co_await engine::NextFrame{};
    }

    // Raised even when the object is gone, so a listener that waits for the end still hears of it.
    // Only the trashing needs a living object. For a scene instance that is the authored object
    // itself, not a copy.
    if (onEnd) onEnd->Invoke();
    if (trashOnEnd && object) TrashManager::Trash(object.Get(), true);
}

}  // namespace

void EffectManager::Initialize(engine::Behaviour* gameManagerInstance, engine::Transform* trashTransform) {
    // Held as Ref, so Spawn can tell when the host is not set or no longer there and refuse.
    gameManager = gameManagerInstance;
    effectHolder = trashTransform;
}

void EffectManager::Spawn(std::span<const Effect> effects, bool trashOnEnd) {
    // The results are dropped: a missing effect logs its error and the ones after it are still
    // spawned.
    for (const Effect& e : effects) Spawn(e, trashOnEnd);
}
void EffectManager::Spawn(std::span<const Effect> effects, Vector3 position, bool trashOnEnd) {
    for (const Effect& e : effects) Spawn(e, position, trashOnEnd);
}
void EffectManager::Spawn(std::span<const Effect> effects, Transform* parent, bool trashOnEnd) {
    for (const Effect& e : effects) Spawn(e, parent, trashOnEnd);
}
void EffectManager::Spawn(std::span<const Effect> effects, Vector3 position, Quaternion rotation, bool trashOnEnd) {
    for (const Effect& e : effects) Spawn(e, position, rotation, trashOnEnd);
}
void EffectManager::Spawn(std::span<const Effect> effects, Vector3 position, Vector3 rotation, bool trashOnEnd) {
    for (const Effect& e : effects) Spawn(e, position, rotation, trashOnEnd);
}
void EffectManager::Spawn(std::span<const Effect> effects, Vector3 position, Vector3 rotation, Transform* parent,
                          bool trashOnEnd) {
    for (const Effect& e : effects) Spawn(e, position, rotation, parent, trashOnEnd);
}

bool EffectManager::Spawn(const Effect& e, bool trashOnEnd) {
    // The event lists are passed as shared pointers, so they outlive the Effect if it is destroyed
    // before the routine ends. A listener added during the delay is still raised.
    return Spawn(e.effect.Get(), e.delay, e.duration, e.events.onStart, e.events.onEnd, trashOnEnd);
}
bool EffectManager::Spawn(const Effect& e, Vector3 position, bool trashOnEnd) {
    return Spawn(e.effect.Get(), position, e.delay, e.duration, e.events.onStart, e.events.onEnd, trashOnEnd);
}
bool EffectManager::Spawn(const Effect& e, Transform* parent, bool trashOnEnd) {
    return Spawn(e.effect.Get(), parent, e.delay, e.duration, e.events.onStart, e.events.onEnd, trashOnEnd);
}
bool EffectManager::Spawn(const Effect& e, Vector3 position, Quaternion rotation, bool trashOnEnd) {
    return Spawn(e.effect.Get(), position, rotation, e.delay, e.duration, e.events.onStart, e.events.onEnd, trashOnEnd);
}
bool EffectManager::Spawn(const Effect& e, Vector3 position, Vector3 rotation, bool trashOnEnd) {
    return Spawn(e.effect.Get(), position, rotation, e.delay, e.duration, e.events.onStart, e.events.onEnd, trashOnEnd);
}
bool EffectManager::Spawn(const Effect& e, Vector3 position, Vector3 rotation, Transform* parent, bool trashOnEnd) {
    return Spawn(e.effect.Get(), position, rotation, parent, e.delay, e.duration, e.events.onStart, e.events.onEnd,
                 trashOnEnd);
}

bool EffectManager::Spawn(GameObject* effect, float delay, float duration, EventList onStart, EventList onEnd,
                          bool trashOnEnd) {
    // EffectHolder() gives null when no holder is set or it was destroyed; the effect then goes
    // under the scene root.
    return Spawn(effect, Vector3::Zero(), Quaternion::Identity(), EffectHolder(), delay, duration, std::move(onStart),
                 std::move(onEnd), trashOnEnd);
}
bool EffectManager::Spawn(GameObject* effect, Vector3 position, float delay, float duration, EventList onStart,
                          EventList onEnd, bool trashOnEnd) {
    return Spawn(effect, position, Quaternion::Identity(), EffectHolder(), delay, duration, std::move(onStart),
                 std::move(onEnd), trashOnEnd);
}
bool EffectManager::Spawn(GameObject* effect, Transform* parent, float delay, float duration, EventList onStart,
                          EventList onEnd, bool trashOnEnd) {
    // The parent is used as given: null means the scene root here, not the effect holder.
    return Spawn(effect, Vector3::Zero(), Quaternion::Identity(), parent, delay, duration, std::move(onStart),
                 std::move(onEnd), trashOnEnd);
}
bool EffectManager::Spawn(GameObject* effect, Vector3 position, Quaternion rotation, float delay, float duration,
                          EventList onStart, EventList onEnd, bool trashOnEnd) {
    return Spawn(effect, position, rotation, EffectHolder(), delay, duration, std::move(onStart), std::move(onEnd),
                 trashOnEnd);
}
bool EffectManager::Spawn(GameObject* effect, Vector3 position, Vector3 rotation, float delay, float duration,
                          EventList onStart, EventList onEnd, bool trashOnEnd) {
    return Spawn(effect, position, Quaternion::Euler(rotation), EffectHolder(), delay, duration, std::move(onStart),
                 std::move(onEnd), trashOnEnd);
}
bool EffectManager::Spawn(GameObject* effect, Vector3 position, Vector3 rotation, Transform* parent, float delay,
                          float duration, EventList onStart, EventList onEnd, bool trashOnEnd) {
    return Spawn(effect, position, Quaternion::Euler(rotation), parent, delay, duration, std::move(onStart),
                 std::move(onEnd), trashOnEnd);
}

bool EffectManager::Spawn(GameObject* effect, Vector3 position, Quaternion rotation, Transform* parent, float delay,
                          float duration, EventList onStart, EventList onEnd, bool trashOnEnd) {
    // Tested now so that the caller gets false at once; the routine tests again after the delay.
    if (!effect || effect->IsDestroyed()) {
        engine::Debug::LogError("Effect you are trying to spawn is null");
        return false;
    }
    engine::Behaviour* host = gameManager.Get();
    if (!host) {
        engine::Debug::LogError("Effects cannot be spawned before the effect manager is initialised.", effect);
        return false;
    }
    host->StartCoroutine(EffectRoutine(Ref<GameObject>(effect), position, rotation, Ref<Transform>(parent), delay,
                                       duration, std::move(onStart), std::move(onEnd), trashOnEnd));
    // True means that the routine was started, not that the effect was shown: the object can still
    // be destroyed during the delay.
    return true;
}

void EffectManager::Play(std::span<const Effect> effects) {
    for (const Effect& e : effects) Play(e);
}
void EffectManager::Play(const Effect& effect) { Play(effect.effect.Get()); }
void EffectManager::Play(GameObject* effect) {
    // A null object is passed over silently here, while Spawn logs an error for it.
    if (!effect) return;
    for (ParticleSystem* system : SystemsOf(effect)) {
        // A system still emitting starts its cycle over.
        system->Stop(false, engine::ParticleSystemStopBehavior::StopEmitting);
        system->Play(false);
    }
}

void EffectManager::Stop(std::span<const Effect> effects) {
    for (const Effect& e : effects) Stop(e);
}
void EffectManager::Stop(const Effect& effect) { Stop(effect.effect.Get()); }
void EffectManager::Stop(GameObject* effect) {
    if (!effect) return;
    // Routines already running are not cancelled. A spawn with duration 0 goes on until the last
    // particles have died and then raises its end event.
    for (ParticleSystem* system : SystemsOf(effect)) system->Stop(false, engine::ParticleSystemStopBehavior::StopEmitting);
}
