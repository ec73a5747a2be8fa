#pragma once
// Delivery of pointer events to components. An event goes to every component of the target
// object that implements the handler interface and is running (a behaviour enabled on an active
// object); handlers are collected first, so one that is removed or disabled meanwhile is skipped.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <utility>
#include <vector>

namespace engine::ExecuteEvents {

template <class Handler>
bool CanHandle(const Component* c) {
    if (!c || !dynamic_cast<const Handler*>(c)) return false;
    const auto* behaviour = dynamic_cast<const Behaviour*>(c);
    return !behaviour || behaviour->IsActiveAndEnabled();
}

template <class Handler>
bool HasHandler(const GameObject* go) {
    if (!go) return false;
    const int n = go->ComponentCount();
    for (int i = 0; i < n; ++i)
        if (CanHandle<Handler>(go->GetComponentAtIndex(i))) return true;
    return false;
}

// Calls `call(handler)` on every handler of `go`; true when there was one.
template <class Handler, class Call>
bool Execute(GameObject* go, Call&& call) {
    if (!go) return false;
    std::vector<Ref<Component>> handlers;
    const int n = go->ComponentCount();
    for (int i = 0; i < n; ++i) {
        Component* c = go->GetComponentAtIndex(i);
        if (CanHandle<Handler>(c)) handlers.emplace_back(c);
    }
    for (const Ref<Component>& h : handlers) {
        Component* c = h.Get();
        if (!CanHandle<Handler>(c)) continue;
        call(*dynamic_cast<Handler*>(c));
    }
    return !handlers.empty();
}

// The object itself or its nearest ancestor with a handler; null when none.
template <class Handler>
GameObject* GetEventHandler(GameObject* go) {
    for (GameObject* o = go; o;) {
        if (HasHandler<Handler>(o)) return o;
        Transform* parent = o->transform()->Parent();
        o = parent ? parent->gameObject() : nullptr;
    }
    return nullptr;
}

// Executes on GetEventHandler(go); returns the object that handled it (null when none, or when
// a handler destroyed it).
template <class Handler, class Call>
Ref<GameObject> ExecuteHierarchy(GameObject* go, Call&& call) {
    Ref<GameObject> target(GetEventHandler<Handler>(go));
    if (target) Execute<Handler>(target.Get(), std::forward<Call>(call));
    return target;
}

}  // namespace engine::ExecuteEvents
