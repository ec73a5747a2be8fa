/*
 * Scene-object helpers that accept null, so callers can pass optional references without checking
 * first.
 */
#include "foundation/GameObjectExt.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace GameObjectExt {

void SetLayerRecursive(engine::GameObject* gameObject, int layer) {
    if (!gameObject) return;
    gameObject->SetLayer(layer);
    engine::Transform* transform = gameObject->transform();
    // Goes depth first, parent before children; the recursion is as deep as the hierarchy.
    for (int i = 0; i < transform->ChildCount(); ++i) SetLayerRecursive(transform->GetChild(i)->gameObject(), layer);
}

void TrySetActive(engine::GameObject* gameObject, bool on) {
    if (gameObject) gameObject->SetActive(on);
}

}  // namespace GameObjectExt
