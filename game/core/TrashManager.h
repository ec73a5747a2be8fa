#pragma once
// Parks objects that are finished (particle effects, gib fragments, some pickups) under the game
// scene's trash holder, usually deactivated, so that they go when the scene goes.

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class TrashManager {
public:
    // The game scene's trash holder; set at every boot.
    static void Initialize(engine::Transform* trashTransform);
    static engine::Transform* TrashHolder() { return trashHolder.Get(); }

    // Deactivates the object when `disable`, then moves it under the trash holder (keeping its
    // world pose). Without a live holder the object is moved to the root of the active scene
    // instead, so that it still goes with that scene. Null does nothing.
    static void Trash(engine::GameObject* gameObject, bool disable);
    static void Trash(engine::Transform* transform, bool disable);

private:
    static inline engine::Ref<engine::Transform> trashHolder;
};
