/*
 * Resolves an engine object to its scene object by runtime type, bases the transform lookup on
 * that result, and switches lists of objects.
 */
#include "foundation/ObjectExt.h"

namespace ObjectExt {

engine::GameObject* GetGameObject(engine::Object* object) {
    if (!detail::Live(object)) return nullptr;
    if (auto* gameObject = dynamic_cast<engine::GameObject*>(object)) return gameObject;
    if (auto* component = dynamic_cast<engine::Component*>(object)) return component->gameObject();
    return nullptr;
}

engine::Transform* GetTransform(engine::Object* object) {
    engine::GameObject* gameObject = GetGameObject(object);
    return gameObject ? gameObject->transform() : nullptr;
}

void SetActive(bool value, const std::vector<engine::GameObject*>& objects) {
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        // Checked per element, so a null throws after the objects behind it in the list were
        // already switched.
        if (!*it) throw std::invalid_argument("gameObjects");
        (*it)->SetActive(value);
    }
}

}  // namespace ObjectExt
