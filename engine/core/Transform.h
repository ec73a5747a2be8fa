#pragma once
// Position, rotation and scale of a game object, and its place in the hierarchy. A transform
// owns its children's objects, in order.

#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine {

class GameObject;
class Scene;

class Transform final : public Component {
public:
    ~Transform() override;

    Transform* Parent() const { return parent; }
    // Moves the object under `newParent` (null: to the root of its scene), as the last child.
    // With `worldPositionStays` the world position, rotation and (as far as it can) scale are
    // kept; otherwise the local ones are. A parent that is this transform or one of its
    // descendants, or an object being destroyed, is refused with an error.
    void SetParent(Transform* newParent, bool worldPositionStays = true);

    int ChildCount() const { return static_cast<int>(children.size()); }
    // Throws std::out_of_range for an index outside [0, ChildCount()).
    Transform* GetChild(int index) const;
    // Index among the parent's children, or among the scene's roots.
    int GetSiblingIndex() const;
    // Clamped to the valid range.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* Root() const;
    // True for the transform itself and for any descendant of `ancestor`.
    bool IsChildOf(const Transform* ancestor) const;

private:
    friend class GameObject;
    friend class Scene;
    friend class SceneManager;

    Transform() = default;
    void DestroyNow() override;

    // The list that owns this transform's object: the parent's children or the scene's roots.
    std::vector<std::unique_ptr<GameObject>>& OwnerList() const;
    std::unique_ptr<GameObject> DetachFromOwner();

    Transform* parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> children;
};

}  // namespace engine
