#pragma once
// Position, rotation and scale of a game object, and its place in the hierarchy. A transform
// owns its children's objects, in order. The local values are stored; the world matrix and
// rotation are cached and recomputed only after a change above or at the transform (a changed
// transform marks its subtree; reading a clean transform costs a flag test).
//
// A specialised transform (the UI's RectTransform) derives from this one and replaces an object's
// plain transform through GameObject::AddComponent.

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class GameObject;
class Scene;

namespace detail {
// Told when a watched transform's world pose changes: engine systems that mirror transforms
// elsewhere (the physics world) watch them instead of polling.
class TransformWatcher {
public:
    // The world pose was up to date and has now changed. Not told again until the pose has been
    // read (any world read brings it up to date), so a watcher reads it when it catches up.
    virtual void WorldChanged(Transform& transform) = 0;

protected:
    ~TransformWatcher() = default;
};
}  // namespace detail

// The frame a rotation is given in.
enum class Space { World = 0, Self = 1 };

class Transform : public Component {
public:
    ~Transform() override;

    // World space.
    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);
    // The world scale, read from the world matrix in the transform's own rotated frame; exact
    // without skew (non-uniform scale under rotated parents only approximates it).
    Vector3 LossyScale() const;
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 euler) { SetRotation(Quaternion::Euler(euler)); }

    // Relative to the parent.
    Vector3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vector3 position);
    Quaternion LocalRotation() const { return localRotation; }
    void SetLocalRotation(Quaternion rotation);
    void SetLocalPositionAndRotation(Vector3 position, Quaternion rotation);
    Vector3 LocalScale() const { return localScale; }
    void SetLocalScale(Vector3 scale);
    Vector3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 euler) { SetLocalRotation(Quaternion::Euler(euler)); }

    // The world axes of the transform. Setting right or up turns the shortest way from the world
    // axis; setting forward looks along it with the world up.
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    void SetRight(Vector3 direction) { SetRotation(Quaternion::FromToRotation(Vector3::Right(), direction)); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    void SetUp(Vector3 direction) { SetRotation(Quaternion::FromToRotation(Vector3::Up(), direction)); }
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    void SetForward(Vector3 direction) { SetRotation(Quaternion::LookRotation(direction)); }

    const Matrix4x4& LocalToWorldMatrix() const;
    const Matrix4x4& WorldToLocalMatrix() const;

    // Points take position, rotation and scale; directions rotation only; vectors rotation and
    // scale.
    Vector3 TransformPoint(Vector3 point) const { return LocalToWorldMatrix().MultiplyPoint3x4(point); }
    Vector3 InverseTransformPoint(Vector3 point) const { return WorldToLocalMatrix().MultiplyPoint3x4(point); }
    Vector3 TransformDirection(Vector3 direction) const { return Rotation() * direction; }
    Vector3 InverseTransformDirection(Vector3 direction) const {
        return Quaternion::Inverse(Rotation()) * direction;
    }
    Vector3 TransformVector(Vector3 vector) const { return LocalToWorldMatrix().MultiplyVector(vector); }
    Vector3 InverseTransformVector(Vector3 vector) const { return WorldToLocalMatrix().MultiplyVector(vector); }

    // Turns by Euler angles (z, then x, then y) about the transform's own axes or the world's.
    void Rotate(Vector3 eulers, Space relativeTo = Space::Self);
    void Rotate(float xAngle, float yAngle, float zAngle, Space relativeTo = Space::Self) {
        Rotate(Vector3{xAngle, yAngle, zAngle}, relativeTo);
    }
    // Turns by `angle` degrees about an axis given in the transform's own frame or the world's.
    void Rotate(Vector3 axis, float angle, Space relativeTo = Space::Self);
    // Turns position and rotation by `angle` degrees about the world axis through `point`.
    void RotateAround(Vector3 point, Vector3 axis, float angle);
    // Points forward at the target, up as near `worldUp` as it can; nothing when the target is at
    // the transform's own position.
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::Up());
    void LookAt(const Transform* target, Vector3 worldUp = Vector3::Up());

    Transform* Parent() const { return parent; }
    // Moves the object under `newParent` (null: to the root of its scene), as the last child.
    // With `worldPositionStays` the world position, rotation and (as far as it can) scale are
    // kept; otherwise the local ones are. A parent that is this transform or one of its
    // descendants, or an object being destroyed, is refused with an error.
    void SetParent(Transform* newParent, bool worldPositionStays = true);

    int ChildCount() const { return static_cast<int>(children.size()); }
    // Throws std::out_of_range for an index outside [0, ChildCount()).
    Transform* GetChild(int index) const;
    // Gives `target` a transform of this one's kind carrying this kind's own values (a plain
    // transform has none), and returns the target's transform. Used when objects are copied.
    virtual Transform* CopyKindTo(GameObject& target) const;

    // Index among the parent's children, or among the scene's roots.
    int GetSiblingIndex() const;
    // Clamped to the valid range.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* Root() const;
    // True for the transform itself and for any descendant of `ancestor`.
    bool IsChildOf(const Transform* ancestor) const;

    // Engine hook: the systems that mirror this transform (physics and drawing may both). Adding
    // a watcher twice or removing one that does not watch does nothing.
    void AddWatcher(detail::TransformWatcher* w);
    void RemoveWatcher(detail::TransformWatcher* w);
    bool IsWatchedBy(const detail::TransformWatcher* w) const;
    // Engine hook: how many times any transform changed its parent (the subtree of a transform
    // that did is reported to watchers as changed too).
    static std::uint64_t ParentChanges() { return parentChanges; }

protected:
    Transform() = default;
    // Called at the end of SetParent once the parent has changed (before activation callbacks),
    // so that a derived transform can keep its own layout.
    virtual void ParentChanged(Transform* oldParent, bool worldPositionStays) {
        (void)oldParent;
        (void)worldPositionStays;
    }

private:
    friend class GameObject;
    friend class Scene;
    friend class SceneManager;

    void DestroyNow() override;

    // The list that owns this transform's object: the parent's children or the scene's roots.
    std::vector<std::unique_ptr<GameObject>>& OwnerList() const;
    std::unique_ptr<GameObject> DetachFromOwner();
    // Marks this transform and its subtree as needing new world values. A dirty transform's
    // descendants are always dirty too, so marking stops at a transform already dirty.
    void MarkDirty();
    void UpdateWorld() const;

    Vector3 localPosition = Vector3::Zero();
    Quaternion localRotation = Quaternion::Identity();
    Vector3 localScale = Vector3::One();
    mutable Matrix4x4 localToWorld = Matrix4x4::Identity();
    mutable Matrix4x4 worldToLocal = Matrix4x4::Identity();
    mutable Quaternion worldRotation = Quaternion::Identity();
    mutable bool worldDirty = false;
    mutable bool inverseDirty = false;

    Transform* parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> children;
    detail::TransformWatcher* watcher = nullptr;  // the first; the others (rare) in moreWatchers
    std::unique_ptr<std::vector<detail::TransformWatcher*>> moreWatchers;
    static std::uint64_t parentChanges;
};

}  // namespace engine
