/*
 * Stores local position, rotation and scale and derives the world matrix and rotation from them on
 * demand. Setters write local values and call MarkDirty, which flags the subtree and tells the
 * watchers; world reads pass through UpdateWorld, which refreshes the ancestors before composing
 * this transform's own matrix. The hierarchy is also ownership: an object's unique_ptr sits in its
 * parent's child list or its scene's root list, and SetParent moves it between them.
 */
#include "engine/core/Transform.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <stdexcept>

namespace engine {
namespace {

// The affine matrix parent * TRS(position, rotation, scale), written out for speed; a null
// parent stands for the identity. The rotation is normalised as TRS does.
Matrix4x4 ComposeTRS(const Matrix4x4* parent, Vector3 p, Quaternion q, Vector3 s) {
    // The squared length n goes into the factor 2 / n, which normalises the products without a
    // square root. For q = (0, 0, 1, 1), kk is 1, zz and wz are 1, and the x column becomes (0, 1,
    // 0) times s.x: a quarter turn about z. A near-zero or NaN length falls back to the identity.
    const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (!(n > 1e-20f)) q = Quaternion::Identity();
    const float kk = n > 1e-20f ? 2.0f / n : 2.0f;
    const float xx = q.x * q.x * kk, yy = q.y * q.y * kk, zz = q.z * q.z * kk;
    const float xy = q.x * q.y * kk, xz = q.x * q.z * kk, yz = q.y * q.z * kk;
    const float wx = q.w * q.x * kk, wy = q.w * q.y * kk, wz = q.w * q.z * kk;
    // Local columns: rotation columns scaled by the scale, then the position.
    const float l00 = (1 - yy - zz) * s.x, l10 = (xy + wz) * s.x, l20 = (xz - wy) * s.x;
    const float l01 = (xy - wz) * s.y, l11 = (1 - xx - zz) * s.y, l21 = (yz + wx) * s.y;
    const float l02 = (xz + wy) * s.z, l12 = (yz - wx) * s.z, l22 = (1 - xx - yy) * s.z;
    Matrix4x4 m = Matrix4x4::Identity();
    if (!parent) {
        m.m00 = l00, m.m10 = l10, m.m20 = l20;
        m.m01 = l01, m.m11 = l11, m.m21 = l21;
        m.m02 = l02, m.m12 = l12, m.m22 = l22;
        m.m03 = p.x, m.m13 = p.y, m.m23 = p.z;
        return m;
    }
    const Matrix4x4& a = *parent;
    m.m00 = a.m00 * l00 + a.m01 * l10 + a.m02 * l20;
    m.m10 = a.m10 * l00 + a.m11 * l10 + a.m12 * l20;
    m.m20 = a.m20 * l00 + a.m21 * l10 + a.m22 * l20;
    m.m01 = a.m00 * l01 + a.m01 * l11 + a.m02 * l21;
    m.m11 = a.m10 * l01 + a.m11 * l11 + a.m12 * l21;
    m.m21 = a.m20 * l01 + a.m21 * l11 + a.m22 * l21;
    m.m02 = a.m00 * l02 + a.m01 * l12 + a.m02 * l22;
    m.m12 = a.m10 * l02 + a.m11 * l12 + a.m12 * l22;
    m.m22 = a.m20 * l02 + a.m21 * l12 + a.m22 * l22;
    m.m03 = a.m00 * p.x + a.m01 * p.y + a.m02 * p.z + a.m03;
    m.m13 = a.m10 * p.x + a.m11 * p.y + a.m12 * p.z + a.m13;
    m.m23 = a.m20 * p.x + a.m21 * p.y + a.m22 * p.z + a.m23;
    return m;
}

}  // namespace

std::uint64_t Transform::parentChanges = 0;

Transform::~Transform() = default;

void Transform::DestroyNow() {
    Debug::LogError("Destroying the transform component is not permitted. Destroy the game object instead.", this);
}

// Relies on parent and rootScene still describing the place the object is in; SetParent keeps
// rootScene null for children.
std::vector<std::unique_ptr<GameObject>>& Transform::OwnerList() const {
    return parent ? parent->children : gameObject()->rootScene->roots;
}

// Moves the pointer out before erasing its slot, so the object survives the erase. The result is
// the sole owner: dropping it would destroy the object. The caller must then set parent and
// rootScene.
std::unique_ptr<GameObject> Transform::DetachFromOwner() {
    auto& list = OwnerList();
    GameObject* go = gameObject();
    for (auto it = list.end(); it != list.begin();) {
        --it;
        if (it->get() == go) {
            std::unique_ptr<GameObject> owned = std::move(*it);
            list.erase(it);
            return owned;
        }
    }
    return nullptr;
}

// The refusals come before the first change, so a refused call leaves the hierarchy as it was. The
// world pose is read under the old parent, before the object changes lists.
void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* go = gameObject();
    if (go->IsDestroyed()) {
        Debug::LogError("Cannot change the parent of an object that is being destroyed.", go);
        return;
    }
    if (newParent == parent) return;
    if (newParent) {
        // A loop in the parent chain would leave UpdateWorld and Root without an end, and the
        // object would own itself.
        if (newParent->IsChildOf(this)) {
            Debug::LogError("Cannot make an object a child of itself or of one of its descendants.", go);
            return;
        }
        if (newParent->gameObject()->IsDestroyed()) {
            Debug::LogError("Cannot parent an object to an object that is being destroyed.", go);
            return;
        }
    }
    Vector3 worldPosition = Vector3::Zero(), worldScale = Vector3::One();
    Quaternion keptRotation = Quaternion::Identity();
    if (worldPositionStays) {
        worldPosition = Position();
        keptRotation = Rotation();
        worldScale = LossyScale();
    }

    Transform* const oldParent = parent;
    Scene* scene = go->scene();
    std::unique_ptr<GameObject> owned = DetachFromOwner();
    if (newParent) {
        newParent->children.push_back(std::move(owned));
        parent = newParent;
        go->rootScene = nullptr;
    } else {
        parent = nullptr;
        go->rootScene = scene;
        scene->roots.push_back(std::move(owned));
    }
    if (worldPositionStays) {
        if (newParent) {
            localPosition = newParent->InverseTransformPoint(worldPosition);
            localRotation = Quaternion::Normalize(Quaternion::Inverse(newParent->Rotation()) * keptRotation);
            // World scale 3 under a parent scale of 2 gives local scale 1.5 on that axis. Where
            // the parent's scale is 0, no local value can restore the world scale, so it is stored
            // undivided.
            const Vector3 parentScale = newParent->LossyScale();
            for (int i = 0; i < 3; ++i)
                localScale[i] = parentScale[i] != 0 ? worldScale[i] / parentScale[i] : worldScale[i];
        } else {
            localPosition = worldPosition;
            localRotation = keptRotation;
            localScale = worldScale;
        }
    }
    ++parentChanges;
    // Needed even when the local values are untouched, since they mean another world pose under a
    // new parent. Activation is refreshed last, after a derived transform has adjusted itself in
    // ParentChanged.
    MarkDirty();
    ParentChanged(oldParent, worldPositionStays);
    go->RefreshActiveInHierarchy();
}

void Transform::AddWatcher(detail::TransformWatcher* w) {
    if (!w || IsWatchedBy(w)) return;
    if (!watcher) {
        watcher = w;
        return;
    }
    if (!moreWatchers) moreWatchers = std::make_unique<std::vector<detail::TransformWatcher*>>();
    moreWatchers->push_back(w);
}

void Transform::RemoveWatcher(detail::TransformWatcher* w) {
    if (!w) return;
    if (watcher == w) {
        watcher = nullptr;
        // The first of the others moves up, so watcher is null only when nobody watches, and
        // AddWatcher can fill the empty slot without looking at the vector.
        if (moreWatchers && !moreWatchers->empty()) {
            watcher = moreWatchers->front();
            moreWatchers->erase(moreWatchers->begin());
        }
    } else if (moreWatchers) {
        moreWatchers->erase(std::remove(moreWatchers->begin(), moreWatchers->end(), w), moreWatchers->end());
    }
    if (moreWatchers && moreWatchers->empty()) moreWatchers.reset();
}

bool Transform::IsWatchedBy(const detail::TransformWatcher* w) const {
    if (!w) return false;
    if (watcher == w) return true;
    return moreWatchers && std::find(moreWatchers->begin(), moreWatchers->end(), w) != moreWatchers->end();
}

// The flag is set before the watchers are told, so one that reads this pose inside WorldChanged
// gets the new values.
void Transform::MarkDirty() {
    if (worldDirty) return;
    worldDirty = true;
    if (watcher) watcher->WorldChanged(*this);
    if (moreWatchers) {
        const std::vector<detail::TransformWatcher*> told = *moreWatchers;  // a watcher may leave while told
        for (detail::TransformWatcher* w : told) w->WorldChanged(*this);
    }
    for (auto& child : children) child->transform()->MarkDirty();
}

// Recurses upward until it meets a clean ancestor. Stopping there relies on the rule MarkDirty
// keeps: whatever lies below a dirty transform is dirty too.
void Transform::UpdateWorld() const {
    if (!worldDirty) return;
    if (parent) {
        parent->UpdateWorld();
        localToWorld = ComposeTRS(&parent->localToWorld, localPosition, localRotation, localScale);
        worldRotation = parent->worldRotation * localRotation;
    } else {
        localToWorld = ComposeTRS(nullptr, localPosition, localRotation, localScale);
        worldRotation = localRotation;
    }
    worldDirty = false;
    inverseDirty = true;
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return localToWorld;
}

const Matrix4x4& Transform::WorldToLocalMatrix() const {
    UpdateWorld();
    if (inverseDirty) {
        worldToLocal = localToWorld.Inverse();
        inverseDirty = false;
    }
    return worldToLocal;
}

Vector3 Transform::Position() const {
    UpdateWorld();
    return localToWorld.GetPosition();
}

void Transform::SetPosition(Vector3 position) {
    localPosition = parent ? parent->InverseTransformPoint(position) : position;
    MarkDirty();
}

Quaternion Transform::Rotation() const {
    UpdateWorld();
    return worldRotation;
}

void Transform::SetRotation(Quaternion rotation) {
    localRotation = parent ? Quaternion::Normalize(Quaternion::Inverse(parent->Rotation()) * rotation) : rotation;
    MarkDirty();
}

// SetRotation reads only the parent's world values, so this transform is still dirty after
// SetPosition and the second MarkDirty returns at once, unless a watcher has read the pose in
// between.
void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::LossyScale() const {
    UpdateWorld();
    // Taking the world rotation off the matrix leaves the scale on the diagonal: for a root the
    // matrix holds R * S, and inverse(R) * R * S is S. A root's scale of -2 reads back as -2.
    const Matrix4x4 m = Matrix4x4::Rotate(Quaternion::Inverse(worldRotation)) * localToWorld;
    return {m.m00, m.m11, m.m22};
}

void Transform::SetLocalPosition(Vector3 position) {
    localPosition = position;
    MarkDirty();
}

void Transform::SetLocalRotation(Quaternion rotation) {
    localRotation = rotation;
    MarkDirty();
}

void Transform::SetLocalPositionAndRotation(Vector3 position, Quaternion rotation) {
    localPosition = position;
    localRotation = rotation;
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 scale) {
    localScale = scale;
    MarkDirty();
}

void Transform::Rotate(Vector3 eulers, Space relativeTo) {
    const Quaternion turn = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the transform's own axes; on the left, about the
    // world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation * turn);
    else
        SetRotation(turn * Rotation());
}

void Transform::Rotate(Vector3 axis, float angle, Space relativeTo) {
    const Vector3 worldAxis = relativeTo == Space::Self ? TransformDirection(axis) : axis;
    SetRotation(Quaternion::AngleAxis(angle, worldAxis) * Rotation());
}

// The offset from the point is turned and added back: a half turn about the y axis through (1, 0,
// 0) takes (3, 0, 0) to (-1, 0, 0). The rotation then gets the same turn.
void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
    const Quaternion turn = Quaternion::AngleAxis(angle, axis);
    SetPosition(point + turn * (Position() - point));
    SetRotation(turn * Rotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    const Vector3 direction = worldPosition - Position();
    // The bound is on the squared distance, so targets closer than 1e-6 units are ignored.
    if (direction.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform* target, Vector3 worldUp) {
    if (target) LookAt(target->Position(), worldUp);
}

Transform* Transform::CopyKindTo(GameObject& target) const { return target.transform(); }

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) throw std::out_of_range("Transform child out of bounds");
    return children[static_cast<std::size_t>(index)]->transform();
}

int Transform::GetSiblingIndex() const {
    const auto& list = OwnerList();
    const GameObject* go = gameObject();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == go) return static_cast<int>(i);
    return -1;
}

// Rotates the range between the two places, so the other siblings keep their relative order. In
// [A, B, C, D], moving D to 1 gives [A, D, B, C], and moving A to 2 gives [B, C, A, D]. No pose
// depends on the order, so nothing is marked dirty.
void Transform::SetSiblingIndex(int index) {
    auto& list = OwnerList();
    const int from = GetSiblingIndex();
    // Past this check the list holds at least this object, so the clamp's upper bound is not below
    // 0, as std::clamp requires.
    if (from < 0) return;
    const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto begin = list.begin();
    if (to < from)
        std::rotate(begin + to, begin + from, begin + from + 1);
    else if (to > from)
        std::rotate(begin + from, begin + from + 1, begin + to + 1);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(OwnerList().size()) - 1); }

Transform* Transform::Root() const {
    const Transform* t = this;
    while (t->parent) t = t->parent;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // Starts at the transform itself, so it counts as its own child; a null ancestor gives false
    // because the loop ends before comparing null.
    for (const Transform* t = this; t; t = t->parent)
        if (t == ancestor) return true;
    return false;
}

}  // namespace engine
