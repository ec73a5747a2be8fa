/*
 * Clones a hierarchy in stages: BuildCopy makes the objects and components and records each
 * original with its copy, then the declared fields are copied, and last the root is placed and
 * activated. The fields wait for the finished map because a reference may lead to an object that
 * is built later. The public functions here only fill in a Placement and call CloneHierarchy. Data
 * assets go through CloneDataAsset, which needs no hierarchy and a map of one pair.
 */
#include "engine/assets/Instantiate.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <vector>

namespace engine {
namespace detail {
namespace {

// A component whose fields are still to be copied; the type found while building is kept for that
// second pass.
struct ComponentPair {
    const Component* original;
    Component* copy;
    const TypeInfo* type;
};

struct CloneState {
    ObjectRemap remap;
    std::vector<ComponentPair> components;
};

// Gives the upper bound for the reservations. An object with a transform and two other components
// counts 1 + 3, and BuildCopy adds at most those four pairs for it.
void CountSubtree(const GameObject* go, std::size_t& objects, std::size_t& components) {
    ++objects;
    components += static_cast<std::size_t>(go->ComponentCount());
    const Transform* t = go->transform();
    for (int i = 0; i < t->ChildCount(); ++i) CountSubtree(t->GetChild(i)->gameObject(), objects, components);
}

// Builds the copy of `original` into `copy` (already made, inactive or under an inactive root).
void BuildCopy(const GameObject* original, GameObject* copy, CloneState& state, bool isRoot) {
    copy->SetLayer(original->Layer());
    copy->tag = original->tag;
    state.remap.Add(original, copy);
    const Transform* from = original->transform();
    Transform* to = from->CopyKindTo(*copy);
    // The root's pose depends on the Placement, so CloneHierarchy sets it after parenting.
    if (!isRoot) {
        to->SetLocalPositionAndRotation(from->LocalPosition(), from->LocalRotation());
        to->SetLocalScale(from->LocalScale());
    }
    const int count = original->ComponentCount();
    for (int i = 1; i < count; ++i) {  // the transform is the first
        const Component* component = original->GetComponentAtIndex(i);
        const TypeInfo* type = TypeRegistry::Of(*component);
        if (!type || !type->IsComponent()) {
            Debug::LogErrorFormat("Instantiate: the component type '{0}' on '{1}' is not registered; the copy goes without it.",
                                  TypeName(typeid(*component)), original->name);
            continue;
        }
        Component* added = type->addTo(*copy);
        // Without a map entry, references to this component keep pointing at the original.
        if (!added) continue;
        state.remap.Add(component, added);
        state.components.push_back({component, added, type});
    }
    to = copy->transform();  // a component may have given the object a specialised transform
    state.remap.Add(from, to);
    for (int i = 0; i < from->ChildCount(); ++i) {
        const GameObject* child = from->GetChild(i)->gameObject();
        GameObject* childCopy = GameObject::Create(child->name, to);
        // Sets only the child's own flag; under the inactive root it is not active in the
        // hierarchy either way.
        if (!child->ActiveSelf()) childCopy->SetActive(false);
        BuildCopy(child, childCopy, state, false);
    }
}

}  // namespace

Object* CloneHierarchy(const GameObject* original, const Placement& placement, const Object* wanted) {
    if (!original) {
        Debug::LogError("The Object you want to instantiate is null.");
        return nullptr;
    }
    CloneState state;
    std::size_t objects = 0, components = 0;
    CountSubtree(original, objects, components);
    state.remap.Reserve(objects + components);
    state.components.reserve(components);

    // The copy is built as a loose root and parented afterwards: the parent may lie inside the
    // original's own hierarchy, whose walk must not meet the copy.
    GameObject* root = GameObject::Create(original->name + "(Clone)");
    root->SetActive(false);
    BuildCopy(original, root, state, true);
    // Read after BuildCopy, which may have replaced the transform the root was created with.
    Transform* rootTransform = root->transform();
    state.remap.Seal();

    for (const ComponentPair& pair : state.components) {
        pair.type->copy(*pair.original, *pair.copy, state.remap);
        // The copy was added through the original's own TypeInfo, so testing the original is
        // enough to cast the copy.
        if (const auto* behaviour = dynamic_cast<const Behaviour*>(pair.original))
            static_cast<Behaviour*>(pair.copy)->SetEnabled(behaviour->Enabled());
    }

    const Transform* from = original->transform();
    // The parent comes before the pose, because a world pose can only be turned into local values
    // under the final parent. Below an unrotated, unscaled parent at x = 10, a requested x = 12
    // becomes local x = 2.
    if (placement.parent) rootTransform->SetParent(placement.parent, false);
    rootTransform->SetLocalScale(from->LocalScale());
    if (placement.hasPose)
        rootTransform->SetPositionAndRotation(placement.position, placement.rotation);
    else if (placement.parent)
        rootTransform->SetLocalPositionAndRotation(from->LocalPosition(), from->LocalRotation());
    else
        rootTransform->SetPositionAndRotation(from->Position(), from->Rotation());

    // Activation below runs creation callbacks, which may destroy the copy. The Ref then gives
    // null where a raw pointer would dangle.
    Ref<Object> result;
    if (wanted) {
        // A wanted component that could not be copied has no entry, so the call returns null
        // although the rest of the copy exists.
        if (Object* copy = state.remap.Find(wanted)) result = Ref<Object>(copy);
    } else {
        result = Ref<Object>(root);
    }
    if (original->ActiveSelf()) root->SetActive(true);
    return result.Get();
}

DataAsset* CloneDataAsset(const DataAsset* original) {
    if (!original) {
        Debug::LogError("The Object you want to instantiate is null.");
        return nullptr;
    }
    const TypeInfo* type = TypeRegistry::Of(*original);
    if (!type || type->IsComponent()) {
        Debug::LogErrorFormat("Instantiate: the data asset type '{0}' is not registered.", TypeName(typeid(*original)));
        return nullptr;
    }
    std::unique_ptr<DataAsset> copy = type->create();
    // The single pair makes a reference from the asset to itself point at the copy; references to
    // other objects stay as they are.
    const ObjectRemap remap{{original, copy.get()}};
    type->copy(*original, *copy, remap);
    copy->name = original->name + "(Clone)";
    // Taken before the move, which leaves `copy` empty; the instance then belongs to DataAsset,
    // not to the caller.
    DataAsset* raw = copy.get();
    DataAsset::Adopt(std::move(copy));
    return raw;
}

}  // namespace detail

GameObject* Instantiate(const GameObject* original) { return Instantiate(original, static_cast<Transform*>(nullptr)); }

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    detail::Placement placement;
    placement.parent = parent;
    // With no wanted object the result is the root or null, so the static cast holds.
    return static_cast<GameObject*>(detail::CloneHierarchy(original, placement, nullptr));
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
    return static_cast<GameObject*>(detail::CloneHierarchy(original, detail::Placement{parent, true, position, rotation}, nullptr));
}

}  // namespace engine
