#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

#include <stdexcept>

namespace engine {

namespace detail {
GameObject*& ComponentOwnerUnderConstruction() {
    static GameObject* owner = nullptr;
    return owner;
}
}  // namespace detail

Component::Component() : owner(detail::ComponentOwnerUnderConstruction()) {
    if (!owner) throw std::logic_error("components are created by GameObject::AddComponent");
    detail::ComponentOwnerUnderConstruction() = nullptr;  // one component per scope
    name = owner->name;
}

Transform* Component::transform() const { return owner->transform(); }

bool Component::CompareTag(std::string_view tag) const { return owner->CompareTag(tag); }

void Component::DestroyNow() {
    BeginDestroying();
    DisableBeforeDestroy();
    RunDestroyCallbacks();
    MarkDead();
    owner->RemoveComponent(this);  // frees this
}

}  // namespace engine
