/*
 * Computes rectangles on demand and stores none: rect() climbs through the parents, each size
 * depending on the one above, until a parent that is not a RectTransform supplies an empty
 * rectangle. A setter that alters the rectangle measures the old one first, writes its value,
 * restores the anchored position through PlaceAt where the value affects it, and hands the old and
 * new rectangles to RectChanged. From there RectChanged and ParentRectChanged call each other down
 * the tree.
 */
#include "engine/ui/RectTransform.h"
#include "engine/assets/TypeRegistry.h"

// Bound to the setters rather than the raw members, so that applying a field also updates the
// local position and the children.
constexpr auto engine::RectTransform::Fields() {
    return FieldList(Property("anchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin),
                     Property("anchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax),
                     Property("pivot", &RectTransform::Pivot, &RectTransform::SetPivot),
                     Property("sizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta),
                     Property("anchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition));
}

namespace engine {
namespace {

bool Same(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }

}  // namespace

RectTransform* RectTransform::Create(std::string name, Transform* parent) {
    GameObject* go = GameObject::Create(std::move(name));
    RectTransform* rt = go->AddComponent<RectTransform>();
    if (rt && parent) rt->SetParent(parent, false);
    return rt;
}

// An existing RectTransform is returned untouched, so repeated calls keep its layout.
RectTransform* RectTransform::Ensure(GameObject* gameObject) {
    if (!gameObject) return nullptr;
    if (auto* rt = dynamic_cast<RectTransform*>(gameObject->transform())) return rt;
    return gameObject->AddComponent<RectTransform>();
}

// Goes through the setters so that children already under the target follow. The anchored position
// is not copied here.
Transform* RectTransform::CopyKindTo(GameObject& target) const {
    RectTransform* copy = Ensure(&target);
    if (!copy) return target.transform();
    copy->SetAnchorMin(anchorMin);
    copy->SetAnchorMax(anchorMax);
    copy->SetPivot(pivot);
    copy->SetSizeDelta(sizeDelta);
    return copy;
}

Rect RectTransform::RectOf(const Transform* transform) {
    const auto* rt = dynamic_cast<const RectTransform*>(transform);
    return rt ? rt->rect() : Rect{};
}

Rect RectTransform::ParentRect() const { return RectOf(Parent()); }

// Example: parent width 800, anchors 0.25 and 0.75, size delta -20 and pivot 0.5 give w = 400 - 20
// = 380 and x = -190. With equal anchors the parent's size drops out and the size delta is the
// whole size.
Rect RectTransform::RectIn(const Rect& parentRect) const {
    const float w = parentRect.width * (anchorMax.x - anchorMin.x) + sizeDelta.x;
    const float h = parentRect.height * (anchorMax.y - anchorMin.y) + sizeDelta.y;
    return {-pivot.x * w, -pivot.y * h, w, h};
}

Rect RectTransform::rect() const { return RectIn(ParentRect()); }

Vector2 RectTransform::ReferencePoint(const Rect& parentRect) const {
    return {parentRect.x + parentRect.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x),
            parentRect.y + parentRect.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y)};
}

void RectTransform::PlaceAt(Vector2 anchored, const Rect& parentRect) {
    const Vector2 reference = ReferencePoint(parentRect);
    const Vector3 current = LocalPosition();
    // Anchors say nothing about depth, so the current z is carried over.
    const Vector3 next{reference.x + anchored.x, reference.y + anchored.y, current.z};
    if (next.x != current.x || next.y != current.y) SetLocalPosition(next);
}

// A shift of x or y alone counts as a change, because a new pivot moves the origin the children
// are measured from. An unchanged rectangle ends the descent, as nothing below it can differ.
void RectTransform::RectChanged(const Rect& oldRect, const Rect& newRect) {
    if (oldRect == newRect) return;
    const int n = ChildCount();
    for (int i = 0; i < n; ++i)
        if (auto* child = dynamic_cast<RectTransform*>(GetChild(i))) child->ParentRectChanged(oldRect, newRect);
}

void RectTransform::ParentRectChanged(const Rect& oldParentRect, const Rect& newParentRect) {
    const Vector3 local = LocalPosition();
    // Must use the old rectangle, since the local position still belongs to it. Example: anchors
    // at 1, parent x -50 and width 100, local x 40 give anchored -10; when the parent becomes x
    // -100 and width 200, PlaceAt writes local x 90.
    const Vector2 reference = ReferencePoint(oldParentRect);
    const Vector2 anchored{local.x - reference.x, local.y - reference.y};
    const Rect oldRect = RectIn(oldParentRect);
    PlaceAt(anchored, newParentRect);
    RectChanged(oldRect, RectIn(newParentRect));
}

void RectTransform::ParentChanged(Transform* oldParent, bool worldPositionStays) {
    const Rect oldParentRect = RectOf(oldParent);
    const Rect newParentRect = ParentRect();
    if (!worldPositionStays) {
        // The local values were kept: keep the anchored position instead of the local position.
        const Vector3 local = LocalPosition();
        const Vector2 reference = ReferencePoint(oldParentRect);
        PlaceAt({local.x - reference.x, local.y - reference.y}, newParentRect);
    }
    // Needed in both cases: even when the world position stays, stretched anchors can give a new
    // size under the new parent, and the children must follow.
    RectChanged(RectIn(oldParentRect), RectIn(newParentRect));
}

void RectTransform::SetAnchorMin(Vector2 value) {
    if (Same(value, anchorMin)) return;
    const Rect parentRect = ParentRect();
    // Read before anchorMin is written, because the reference point depends on it; the old
    // rectangle is taken here for the same reason.
    const Vector2 anchored = AnchoredPosition();
    const Rect oldRect = RectIn(parentRect);
    anchorMin = value;
    PlaceAt(anchored, parentRect);
    RectChanged(oldRect, RectIn(parentRect));
}

void RectTransform::SetAnchorMax(Vector2 value) {
    if (Same(value, anchorMax)) return;
    const Rect parentRect = ParentRect();
    const Vector2 anchored = AnchoredPosition();
    const Rect oldRect = RectIn(parentRect);
    anchorMax = value;
    PlaceAt(anchored, parentRect);
    RectChanged(oldRect, RectIn(parentRect));
}

// With equal anchors the local position stays and the rectangle shifts around it: at width 100,
// going from pivot 0.5 to 0 moves its x from -50 to 0.
void RectTransform::SetPivot(Vector2 value) {
    if (Same(value, pivot)) return;
    const Rect parentRect = ParentRect();
    const Vector2 anchored = AnchoredPosition();
    const Rect oldRect = RectIn(parentRect);
    pivot = value;
    PlaceAt(anchored, parentRect);
    RectChanged(oldRect, RectIn(parentRect));
}

// No PlaceAt here: the reference point does not depend on the size delta, so only the children may
// have to move.
void RectTransform::SetSizeDelta(Vector2 value) {
    if (Same(value, sizeDelta)) return;
    const Rect parentRect = ParentRect();
    const Rect oldRect = RectIn(parentRect);
    sizeDelta = value;
    RectChanged(oldRect, RectIn(parentRect));
}

Vector2 RectTransform::AnchoredPosition() const {
    const Vector3 local = LocalPosition();
    const Vector2 reference = ReferencePoint(ParentRect());
    return {local.x - reference.x, local.y - reference.y};
}

void RectTransform::SetAnchoredPosition(Vector2 value) { PlaceAt(value, ParentRect()); }

Vector3 RectTransform::AnchoredPosition3D() const {
    const Vector2 a = AnchoredPosition();
    return {a.x, a.y, LocalPosition().z};
}

// Writes x, y and z in one step; z is taken as the local z, without a reference point.
void RectTransform::SetAnchoredPosition3D(Vector3 value) {
    const Vector2 reference = ReferencePoint(ParentRect());
    const Vector3 next{reference.x + value.x, reference.y + value.y, value.z};
    const Vector3 current = LocalPosition();
    if (next.x != current.x || next.y != current.y || next.z != current.z) SetLocalPosition(next);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3{r.XMin(), r.YMin(), 0}, Vector3{r.XMin(), r.YMax(), 0}, Vector3{r.XMax(), r.YMax(), 0},
            Vector3{r.XMax(), r.YMin(), 0}};
}

// The corners follow the object's rotation, so they need not form an axis-aligned rectangle in
// world space.
std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> corners = GetLocalCorners();
    const Matrix4x4& m = LocalToWorldMatrix();
    for (Vector3& c : corners) c = m.MultiplyPoint3x4(c);
    return corners;
}

}  // namespace engine

QV_TYPE_FIELDS(engine::RectTransform)
