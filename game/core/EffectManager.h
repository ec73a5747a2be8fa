#pragma once
// Shows particle effects. A spawn waits the effect's delay (game time), then shows the effect
// object: a scene instance is used in place (moved under the parent when it is elsewhere), a
// template gives a new object at the pose under the parent. It starts the object's particle
// systems (or activates the object, whose systems then start as authored), raises the start
// event, waits the duration (game time; 0: until no particle system of the object is alive, and
// one frame more), raises the end event and, with `trashOnEnd`, deactivates the object and parks
// it in the trash. Effects are not pooled. The routines run on the game manager, so a reload of
// the game scene ends them.
//
// Defaults where a form leaves them out: position zero, identity rotation, parent the effect
// holder. A rotation given as a vector is Euler angles in degrees. The forms on several effects
// spawn each in order. A missing effect object logs "Effect you are trying to spawn is null".

#include "core/Effect.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <memory>
#include <span>

class EffectManager {
public:
    using EventList = std::shared_ptr<engine::Event<>>;  // null: none given

    // At every boot: the game manager, which hosts the effect routines, and the default parent of
    // new effect objects.
    static void Initialize(engine::Behaviour* gameManagerInstance, engine::Transform* trashTransform);
    static engine::Transform* EffectHolder() { return effectHolder.Get(); }

    static void Spawn(std::span<const Effect> effects, bool trashOnEnd);
    static void Spawn(std::span<const Effect> effects, engine::Vector3 position, bool trashOnEnd);
    static void Spawn(std::span<const Effect> effects, engine::Transform* parent, bool trashOnEnd);
    static void Spawn(std::span<const Effect> effects, engine::Vector3 position, engine::Quaternion rotation, bool trashOnEnd);
    static void Spawn(std::span<const Effect> effects, engine::Vector3 position, engine::Vector3 rotation, bool trashOnEnd);
    static void Spawn(std::span<const Effect> effects, engine::Vector3 position, engine::Vector3 rotation,
                      engine::Transform* parent, bool trashOnEnd);

    static bool Spawn(const Effect& effect, bool trashOnEnd);
    static bool Spawn(const Effect& effect, engine::Vector3 position, bool trashOnEnd);
    static bool Spawn(const Effect& effect, engine::Transform* parent, bool trashOnEnd);
    static bool Spawn(const Effect& effect, engine::Vector3 position, engine::Quaternion rotation, bool trashOnEnd);
    static bool Spawn(const Effect& effect, engine::Vector3 position, engine::Vector3 rotation, bool trashOnEnd);
    static bool Spawn(const Effect& effect, engine::Vector3 position, engine::Vector3 rotation, engine::Transform* parent,
                      bool trashOnEnd);

    static bool Spawn(engine::GameObject* effect, float delay, float duration, EventList onStart, EventList onEnd,
                      bool trashOnEnd);
    static bool Spawn(engine::GameObject* effect, engine::Vector3 position, float delay, float duration, EventList onStart,
                      EventList onEnd, bool trashOnEnd);
    static bool Spawn(engine::GameObject* effect, engine::Transform* parent, float delay, float duration, EventList onStart,
                      EventList onEnd, bool trashOnEnd);
    static bool Spawn(engine::GameObject* effect, engine::Vector3 position, engine::Quaternion rotation, float delay,
                      float duration, EventList onStart, EventList onEnd, bool trashOnEnd);
    static bool Spawn(engine::GameObject* effect, engine::Vector3 position, engine::Vector3 rotation, float delay,
                      float duration, EventList onStart, EventList onEnd, bool trashOnEnd);
    static bool Spawn(engine::GameObject* effect, engine::Vector3 position, engine::Vector3 rotation,
                      engine::Transform* parent, float delay, float duration, EventList onStart, EventList onEnd,
                      bool trashOnEnd);
    // The full form the others end in.
    static bool Spawn(engine::GameObject* effect, engine::Vector3 position, engine::Quaternion rotation,
                      engine::Transform* parent, float delay, float duration, EventList onStart, EventList onEnd,
                      bool trashOnEnd);

    // (Re)starts every particle system on the object and its active children.
    static void Play(std::span<const Effect> effects);
    static void Play(const Effect& effect);
    static void Play(engine::GameObject* effect);
    // Stops emission of the same particle systems (their particles live on).
    static void Stop(std::span<const Effect> effects);
    static void Stop(const Effect& effect);
    static void Stop(engine::GameObject* effect);

private:
    static inline engine::Ref<engine::Behaviour> gameManager;
    static inline engine::Ref<engine::Transform> effectHolder;
};
