#pragma once
// A scroll view: dragging moves `content` (its anchored position) inside `viewport` (or the
// scroll view's own rectangle), along the axes that are switched on. After a drag the content
// glides on with its velocity, slowed by `decelerationRate` (the fraction of speed left after one
// second) when `inertia` is on. Elastic movement lets the content be dragged past the view's
// edges with growing resistance and springs it back within `elasticity` seconds; clamped
// movement keeps it inside; unrestricted does neither. The glide and spring count real time (they
// run in LateUpdate).

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    // Gives the object a RectTransform when it has none.
    ScrollRect();

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;

    static constexpr auto Fields();  // listed in ScrollRect.cpp
    using FieldsInSource = void;

    // Canvas units per second.
    Vector2 Velocity() const { return velocity; }
    void SetVelocity(Vector2 value) { velocity = value; }
    void StopMovement() { velocity = Vector2::Zero(); }
    bool Dragging() const { return dragging; }
    RectTransform* rectTransform() const;
    // The viewport, or the scroll view's own rectangle.
    RectTransform* ViewRect() const;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

protected:
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Bounds2 {
        Vector2 min, max;
        Vector2 Size() const { return max - min; }
    };
    void UpdateBounds();
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);

    Vector2 velocity;
    bool dragging = false;
    Vector2 pointerStartLocalCursor;
    Vector2 contentStartPosition;
    Vector2 previousPosition;
    Bounds2 viewBounds, contentBounds;
};

}  // namespace engine
