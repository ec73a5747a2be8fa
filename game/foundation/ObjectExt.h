#pragma once
// Operations on engine objects: equality with several others, copies that keep the original's
// name, the scene object or transform behind any object, null fallbacks, and switching several
// objects on or off.
//
// An object counts as null when the pointer is null, when its handle reads null, or when its
// destruction has begun; two null objects are equal.

#include "engine/core/GameObject.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <stdexcept>
#include <type_traits>
#include <vector>

namespace ObjectExt {

namespace detail {

template <class T>
const engine::Object* Live(const T* object) {
    if (!object) return nullptr;
    const engine::Object* base = object;
    return base->IsDestroyed() ? nullptr : base;
}
template <class T>
const engine::Object* Live(const engine::Ref<T>& object) {
    return Live(object.Get());
}
inline const engine::Object* Live(std::nullptr_t) { return nullptr; }

template <class T>
void KeepName(const T* source, T* copy) {
    if (!copy) return;
    if constexpr (std::is_base_of_v<engine::Component, T>) {
        copy->gameObject()->name = source->gameObject()->name;
        copy->name = source->name;
    } else {
        copy->name = source->name;
    }
}

}  // namespace detail

// Whether `caller` equals any of the 2 to 7 others (pointers or handles), tested in order.
template <class T, class... Others>
    requires(sizeof...(Others) >= 2 && sizeof...(Others) <= 7)
bool EqualsAny(const T& caller, const Others&... others) {
    const engine::Object* self = detail::Live(caller);
    return ((self == detail::Live(others)) || ...);
}

// A copy of a scene object, a component (with its whole object) or a data asset; with
// `keepName` the copy takes the original's name instead of the "(Clone)" suffix.
template <class T>
T* Instantiate(const T* source, bool keepName) {
    T* copy = engine::Instantiate(source);
    if (keepName && source) detail::KeepName(source, copy);
    return copy;
}
// The same, called on any object (which is not used).
template <class T>
T* Instantiate(const engine::Object* unused, const T* source, bool keepName) {
    (void)unused;
    return Instantiate(source, keepName);
}

// A copy under `parent` (a scene object or a component), at that local position and rotation.
template <class T>
    requires(std::is_same_v<T, engine::GameObject> || std::is_base_of_v<engine::Component, T>)
T* InstantiateLocal(const T* source, engine::Vector3 localPosition, engine::Quaternion localRotation,
                    engine::Transform* parent, bool keepName) {
    T* copy = engine::Instantiate(source, parent);
    if (!copy) return nullptr;
    engine::Transform* transform = copy->transform();
    if (transform) transform->SetLocalPositionAndRotation(localPosition, localRotation);
    if (keepName) detail::KeepName(source, copy);
    return copy;
}

// The object itself for a scene object, its object for a component; null for anything else.
engine::GameObject* GetGameObject(engine::Object* object);
// The transform of a scene object or of a component's object; null for anything else.
engine::Transform* GetTransform(engine::Object* object);

// `other` when `caller` is null, else `caller`.
template <class T>
engine::Ref<T> OrIfNull(const engine::Ref<T>& caller, const engine::Ref<T>& other) {
    return caller ? caller : other;
}
template <class T>
T* OrIfNull(T* caller, T* other) {
    return detail::Live(caller) ? caller : other;
}

// An empty handle for a destroyed object, else the object's handle.
template <class T>
engine::Ref<T> GetNulled(const engine::Ref<T>& caller) {
    return caller ? caller : engine::Ref<T>();
}
template <class T>
T* GetNulled(T* caller) {
    return detail::Live(caller) ? caller : nullptr;
}

// Sets the 2 to 8 objects active or inactive, in order. A null object throws
// std::invalid_argument("gameObject") when its turn comes.
template <class... Objects>
    requires(sizeof...(Objects) >= 2 && sizeof...(Objects) <= 8 &&
             (std::is_convertible_v<Objects, engine::GameObject*> && ...))
void SetActive(bool value, Objects... objects) {
    auto set = [value](engine::GameObject* object) {
        if (!object) throw std::invalid_argument("gameObject");
        object->SetActive(value);
    };
    (set(objects), ...);
}
// The same for a list, from its last object to its first.
void SetActive(bool value, const std::vector<engine::GameObject*>& objects);

}  // namespace ObjectExt
