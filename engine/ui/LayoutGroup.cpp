/*
 * Places the active RectTransform children one after another along the axis. A running offset
 * starts at the padding and grows by each child's size and the spacing, and the child's pivot
 * turns it into an anchored position. The group's own size is not read, so children can run past
 * its edge.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

constexpr auto engine::LayoutGroup::Fields() {
    return FieldList(Field("axis", &LayoutGroup::axis), Field("spacing", &LayoutGroup::spacing),
                     Field("padding", &LayoutGroup::padding));
}

namespace engine {

void LayoutGroup::Layout() {
    Transform* self = transform();
    float along = axis == LayoutAxis::Vertical ? padding.y : padding.x;
    for (int i = 0; i < self->ChildCount(); ++i) {
        auto* child = dynamic_cast<RectTransform*>(self->GetChild(i));
        if (!child || !child->gameObject()->ActiveSelf()) continue;
        if (child->AnchorMin() != Vector2{0, 1} || child->AnchorMax() != Vector2{0, 1}) {
            const Vector2 keep = child->SizeDelta();
            child->SetAnchorMin({0, 1});
            child->SetAnchorMax({0, 1});
            child->SetSizeDelta(keep);
        }
        const Rect r = child->rect();
        const Vector2 pivot = child->Pivot();
        Vector2 position;
        if (axis == LayoutAxis::Vertical) {
            // Down is negative: with padding.y 10, height 40 and pivot.y 0.5 the child sits at
            // -30, and with spacing 5 the next one starts at 55.
            position = {padding.x + pivot.x * r.width, -(along + (1 - pivot.y) * r.height)};
            along += r.height + spacing;
        } else {
            position = {along + pivot.x * r.width, -(padding.y + (1 - pivot.y) * r.height)};
            along += r.width + spacing;
        }
        // Written only on a change, since this runs at every LateUpdate.
        if (child->AnchoredPosition() != position) child->SetAnchoredPosition(position);
    }
}

}  // namespace engine

QV_TYPE_FIELDS(engine::LayoutGroup)
