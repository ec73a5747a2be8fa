/*
 * Takes finished objects out of play by reparenting them to a shared holder, or to the active
 * scene's root when that holder is gone.
 */
#include "core/TrashManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

void TrashManager::Initialize(engine::Transform* trashTransform) { trashHolder = trashTransform; }

void TrashManager::Trash(engine::GameObject* gameObject, bool disable) {
    if (!gameObject || gameObject->IsDestroyed()) return;
    if (disable) gameObject->SetActive(false);
    if (engine::Transform* holder = trashHolder.Get()) {
        gameObject->transform()->SetParent(holder, true);
        return;
    }
    // Detached first, so that the object no longer hangs under a parent in its old scene when it
    // changes scenes.
    gameObject->transform()->SetParent(nullptr, true);
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    if (gameObject->scene() != active) engine::SceneManager::MoveGameObjectToScene(gameObject, active);
}

void TrashManager::Trash(engine::Transform* transform, bool disable) {
    if (transform) Trash(transform->gameObject(), disable);
}
