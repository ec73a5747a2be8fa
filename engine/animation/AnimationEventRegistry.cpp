#include "engine/animation/AnimationEventRegistry.h"

#include "engine/animation/AnimatorHash.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <exception>
#include <memory>
#include <typeinfo>
#include <utility>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

struct TypedReceiver {
    std::type_index type;
    AnimationEventRegistry::TypeTest isType;
    AnimationEventRegistry::Call call;
    // The answers of isType by dynamic type, so that a send costs no cast after the first.
    mutable std::vector<std::pair<const std::type_info*, bool>> known;

    bool Accepts(const Component& c) const {
        const std::type_info* dynamicType = &typeid(c);
        for (const auto& [t, ok] : known)
            if (t == dynamicType) return ok;
        const bool ok = isType(c);
        known.emplace_back(dynamicType, ok);
        return ok;
    }
};

// Replaced whole on every change, so that a send in progress keeps the list it began with.
struct Entry {
    std::string name;
    std::vector<TypedReceiver> receivers;
};
using EntryPtr = std::shared_ptr<const Entry>;

// By the hash of the function name; names whose hashes collide share a bucket.
std::unordered_map<int, std::vector<EntryPtr>>& Table() {
    static auto* table = new std::unordered_map<int, std::vector<EntryPtr>>();  // outlives every static object
    return *table;
}

EntryPtr Find(int hash, std::string_view name) {
    const auto& table = Table();
    const auto it = table.find(hash);
    if (it == table.end()) return nullptr;
    for (const EntryPtr& e : it->second)
        if (e->name == name) return e;
    return nullptr;
}

}  // namespace

void AnimationEventRegistry::Register(std::string_view functionName, std::type_index type, TypeTest isType, Call call) {
    auto& bucket = Table()[detail::AnimatorHash(functionName)];
    EntryPtr* slot = nullptr;
    for (EntryPtr& e : bucket)
        if (e->name == functionName) slot = &e;
    auto entry = std::make_shared<Entry>(slot ? Entry(**slot) : Entry{std::string(functionName), {}});
    bool replaced = false;
    for (TypedReceiver& r : entry->receivers) {
        if (r.type == type) {
            r = {type, isType, std::move(call), {}};
            replaced = true;
            break;
        }
    }
    if (!replaced) entry->receivers.push_back({type, isType, std::move(call), {}});
    if (slot)
        *slot = std::move(entry);
    else
        bucket.push_back(std::move(entry));
}

void AnimationEventRegistry::Unregister(std::type_index type, std::string_view functionName) {
    for (auto& [hash, bucket] : Table()) {
        for (EntryPtr& e : bucket) {
            if (!functionName.empty() && e->name != functionName) continue;
            auto entry = std::make_shared<Entry>(*e);
            std::erase_if(entry->receivers, [&](const TypedReceiver& r) { return r.type == type; });
            e = std::move(entry);
        }
    }
}

int AnimationEventRegistry::Send(GameObject& target, const AnimationEvent& event) {
    return Send(target, event, detail::AnimatorHash(event.functionName));
}

int AnimationEventRegistry::Send(GameObject& target, const AnimationEvent& event, int functionHash) {
    const EntryPtr entry = Find(functionHash, event.functionName);
    if (!entry || entry->receivers.empty()) return 0;
    // Receivers may add, remove or destroy components (or the object): the count is read again
    // at every step, and the object and component are held by weak handles.
    int called = 0;
    const Ref<GameObject> object(&target);
    for (int i = 0; object && i < object->ComponentCount(); ++i) {
        const Ref<Component> component(object->GetComponentAtIndex(i));
        if (!component || component->IsDestroyed()) continue;
        for (const TypedReceiver& r : entry->receivers) {
            if (!component) break;
            if (!r.Accepts(*component)) continue;
            ++called;
            try {
                r.call(*component, event);
            } catch (const std::exception& e) {
                Debug::LogError(e.what(), component.Get());
            } catch (...) {
                Debug::LogError("Unknown exception in an animation event receiver", component.Get());
            }
        }
    }
    return called;
}

}  // namespace engine
