#pragma once
// The transform of a UI element: a rectangle placed inside its parent's rectangle.
//
// The anchors (anchorMin, anchorMax, in fractions of the parent rectangle) mark a region of the
// parent; the element's size is the size of that region plus `sizeDelta`; the pivot (a fraction
// of the element's own rectangle) is the point that sits at `anchoredPosition` from the anchor
// reference point (the anchor region interpolated by the pivot). The local position stays the
// transform's own: anchoredPosition is read from it, and setting anchoredPosition writes it, so
// writes through the plain Transform interface stay consistent. When a rectangle changes, its
// children's local positions follow so that their anchored positions are kept. A parent without a
// RectTransform counts as an empty rectangle at its origin.
//
// An object gets its RectTransform by GameObject::AddComponent<RectTransform>() (the plain
// transform is replaced) or by RectTransform::Create. UI components add it themselves.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/RecordField.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Rect.h"

#include <array>
#include <string>

namespace engine {

class RectTransform : public Transform {
public:
    RectTransform() = default;

    // A new active object with a RectTransform under `parent` (null: a root of the active scene),
    // at anchored position zero.
    static RectTransform* Create(std::string name, Transform* parent = nullptr);
    // The object's RectTransform, converting its plain transform when it has none.
    static RectTransform* Ensure(GameObject* gameObject);

    Vector2 AnchorMin() const { return anchorMin; }
    void SetAnchorMin(Vector2 value);
    Vector2 AnchorMax() const { return anchorMax; }
    void SetAnchorMax(Vector2 value);
    Vector2 Pivot() const { return pivot; }
    void SetPivot(Vector2 value);
    Vector2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(Vector2 value);

    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 value);
    // With the local z.
    Vector3 AnchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 value);

    // Authored fields (a document lists the RectTransform among the object's components; the
    // object's own "position" gives the local z). The anchored position comes last: it is kept
    // through changes of the anchors and pivot, and placed in the final rectangle.
    static constexpr auto Fields();  // listed in RectTransform.cpp
    using FieldsInSource = void;

    // The rectangle in the element's own space (the pivot at the origin).
    Rect rect() const;
    // Corners of the rectangle: bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // Gives `target` a RectTransform with this one's anchors, pivot and size delta.
    Transform* CopyKindTo(GameObject& target) const override;

protected:
    void ParentChanged(Transform* oldParent, bool worldPositionStays) override;

private:
    // The parent's rectangle (empty when the parent is not a RectTransform or there is none).
    static Rect RectOf(const Transform* transform);
    Rect ParentRect() const;
    Rect RectIn(const Rect& parentRect) const;
    Vector2 ReferencePoint(const Rect& parentRect) const;
    // Moves the local position so that the anchored position `anchored` holds in `parentRect`.
    void PlaceAt(Vector2 anchored, const Rect& parentRect);
    // After this rectangle changed from `oldRect`: the children keep their anchored positions.
    void RectChanged(const Rect& oldRect, const Rect& newRect);
    void ParentRectChanged(const Rect& oldParentRect, const Rect& newParentRect);

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};
};

}  // namespace engine
