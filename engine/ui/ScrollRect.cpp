/*
 * Turns pointer drags into movement of the content's anchored position, and lets the content glide
 * or spring in LateUpdate once released. Beginning a drag records where the cursor and content
 * started, dragging works out the position from those two, and ending it clears `dragging`, which
 * hands the motion to LateUpdate. Both paths ask CalculateOffset how far the content is from
 * covering the view. It reads the cached bounds, so UpdateBounds must run first. The velocity is
 * measured during a drag and spent after it.
 */
#include "engine/ui/ScrollRect.h"
#include "engine/assets/TypeRegistry.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ScreenSpace.h"

#include <cmath>

// Lists the authored settings; velocity, drag state and cached bounds are runtime state and stay
// out.
constexpr auto engine::ScrollRect::Fields() {
    return FieldList(Field("content", &ScrollRect::content), Field("viewport", &ScrollRect::viewport),
                     Field("horizontal", &ScrollRect::horizontal), Field("vertical", &ScrollRect::vertical),
                     Field("movementType", &ScrollRect::movementType), Field("elasticity", &ScrollRect::elasticity),
                     Field("inertia", &ScrollRect::inertia), Field("decelerationRate", &ScrollRect::decelerationRate));
}

namespace engine {
namespace {

// How far content dragged `overStretching` past an edge of a view of `viewSize` moves.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize == 0) return 0;
    // The result approaches viewSize but does not reach it, so resistance grows with distance.
    // With a view of 100, an overshoot of 100 gives (1 - 1/1.55) * 100, about 35.5.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(overStretching);
}

}  // namespace

ScrollRect::ScrollRect() { RectTransform::Ensure(gameObject()); }

RectTransform* ScrollRect::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

// Bounds and cursor positions are both taken in this rectangle's space, so drag distances and edge
// offsets are in the same units.
RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return rectTransform();
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = ViewRect();
    const Rect viewRect = view->rect();
    viewBounds = {viewRect.Min(), viewRect.Max()};
    RectTransform* c = content.Get();
    if (!c) {
        contentBounds = {};
        return;
    }
    // The content's corners in the view's space.
    const auto corners = c->GetWorldCorners();
    const Matrix4x4& toView = view->WorldToLocalMatrix();
    // Starting from inverted infinities lets the first corner set both limits. Taking all the
    // corners gives an axis-aligned box even when the content is rotated relative to the view.
    Vector2 lo{Mathf::Infinity, Mathf::Infinity}, hi{-Mathf::Infinity, -Mathf::Infinity};
    for (const Vector3& corner : corners) {
        const Vector3 p = toView.MultiplyPoint3x4(corner);
        lo = Vector2::Min(lo, {p.x, p.y});
        hi = Vector2::Max(hi, {p.x, p.y});
    }
    // Content smaller than the view counts as the view's size, placed by the content's pivot.
    const Vector2 pivot = c->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        // A view of 100 and content of 60 leave an excess of 40. With pivot 1 it all goes below
        // `lo`, so the content rests against the view's max edge; with pivot 0.5 each side gets 20
        // and it rests centred.
        const float excess = viewBounds.Size()[axis] - (hi[axis] - lo[axis]);
        if (excess > 0) {
            lo[axis] -= excess * pivot[axis];
            hi[axis] += excess * (1 - pivot[axis]);
        }
    }
    contentBounds = {lo, hi};
}

// Returns the correction that brings the content back to the view's edges if it were moved by
// `delta`; zero means it still covers the view. For a view of 0..100 and content that would span
// -150..50, maxOffset is 50, so the content must go up by 50. The 0.001 margin keeps rounding
// errors from counting as a gap.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset = Vector2::Zero();
    if (movementType == MovementType::Unrestricted) return offset;
    const bool axes[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!axes[axis]) continue;
        const float lo = contentBounds.min[axis] + delta[axis];
        const float hi = contentBounds.max[axis] + delta[axis];
        const float maxOffset = viewBounds.max[axis] - hi;
        const float minOffset = viewBounds.min[axis] - lo;
        if (maxOffset > 0.001f) offset[axis] = maxOffset;
        else if (minOffset < -0.001f) offset[axis] = minOffset;
    }
    return offset;
}

// An axis that is switched off keeps its current coordinate, whatever the caller computed. The
// bounds are rebuilt after a move because they describe the content where it was before.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    const Vector2 current = c->AnchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position.x != current.x || position.y != current.y) {
        c->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    (void)eventData;
    // Stops a glide before any drag begins, so the content does not slide on under the pointer.
    velocity = Vector2::Zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || !content) return;
    UpdateBounds();
    Vector2 local;
    if (!ScreenSpace::ScreenPointToLocalPointInRectangle(*ViewRect(), eventData.position, eventData.PressEventCamera(),
                                                         local))
        return;
    // Stored once per drag: OnDrag measures from this fixed pair, so errors and resistance do not
    // build up from one event to the next.
    pointerStartLocalCursor = local;
    contentStartPosition = content->AnchoredPosition();
    dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging || !IsActiveAndEnabled() || !content) return;
    Vector2 local;
    if (!ScreenSpace::ScreenPointToLocalPointInRectangle(*ViewRect(), eventData.position, eventData.PressEventCamera(),
                                                         local))
        return;
    UpdateBounds();
    Vector2 position = contentStartPosition + (local - pointerStartLocalCursor);
    // The bounds describe the content at its current position, so the delta passed is the wanted
    // position minus the current one, not the distance from the drag's start.
    const Vector2 offset = CalculateOffset(position - content->AnchoredPosition());
    position += offset;
    // Adding the offset has put the content exactly at the edge. Subtracting the damped overshoot
    // moves it back out, by less than the pointer went.
    if (movementType == MovementType::Elastic)
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0) position[axis] -= RubberDelta(offset[axis], viewBounds.Size()[axis]);
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    (void)eventData;
    // The velocity is kept, so that LateUpdate can carry on with the glide.
    dragging = false;
}

void ScrollRect::OnDisable() {
    // OnDrag ignores further events until a new OnBeginDrag, so a drag cut short by disabling does
    // not resume.
    dragging = false;
    velocity = Vector2::Zero();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    const float dt = Time::UnscaledDeltaTime();
    const Vector2 offset = CalculateOffset(Vector2::Zero());
    if (!dragging && dt > 0 && (offset != Vector2::Zero() || velocity != Vector2::Zero())) {
        Vector2 position = c->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = velocity[axis];
                // The target is the edge itself, position plus offset. The speed is carried
                // between frames in `velocity`, so a fast release first runs on and then turns
                // back smoothly.
                position[axis] = Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity,
                                                   Mathf::Infinity, dt);
                if (std::fabs(speed) < 1) speed = 0;
                velocity[axis] = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of the frame rate: with
                // 0.135, a speed of 1000 falls to about 367 after half a second, however many
                // frames that took.
                velocity[axis] *= std::pow(decelerationRate, dt);
                // Exponential decay would not reach zero by itself; the cut-off lets the content
                // come to rest.
                if (std::fabs(velocity[axis]) < 1) velocity[axis] = 0;
                position[axis] += velocity[axis] * dt;
            } else {
                velocity[axis] = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            UpdateBounds();
            // Corrects the planned position before it is applied, so clamped content does not show
            // a gap even for one frame.
            position += CalculateOffset(position - c->AnchoredPosition());
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging && inertia && dt > 0) {
        const Vector2 moved = (c->AnchoredPosition() - previousPosition) / dt;
        // Blends towards the measured speed, so one uneven frame does not decide the glide. At dt
        // 0.02 the new measurement weighs 0.2.
        velocity = Vector2::Lerp(velocity, moved, dt * 10);
    }
    // Recorded while idle too, so that a drag's first measurement covers one frame and not the
    // time since the last drag.
    previousPosition = c->AnchoredPosition();
}

}  // namespace engine

QV_TYPE_FIELDS(engine::ScrollRect)
