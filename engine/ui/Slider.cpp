/*
 * Maps pointer positions to a value in a range and shows that value through the anchors of the
 * fill and handle. Pressing and dragging both go through UpdateDrag, which finds a fraction along
 * the track and passes it to SetNormalizedValue. From there Set clamps, stores, redraws and then
 * notifies. Loading uses the same path without the notification.
 */
#include "engine/ui/Slider.h"
#include "engine/assets/TypeRegistry.h"

#include "engine/math/Mathf.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ScreenSpace.h"

#include <cmath>

constexpr auto engine::Slider::Fields() {
    // The value comes after its range because setting it clamps: a stored 5 in a range of 0..10
    // would be cut to 1 while maxValue still had its default.
    return std::tuple_cat(Selectable::Fields(),
                          FieldList(Field("fillRect", &Slider::fillRect), Field("handleRect", &Slider::handleRect),
                                    Field("direction", &Slider::direction), Field("minValue", &Slider::minValue),
                                    Field("maxValue", &Slider::maxValue), Field("wholeNumbers", &Slider::wholeNumbers),
                                    Property("value", &Slider::Value, &Slider::SetValueWithoutNotify)));
}

namespace engine {

bool Slider::Reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

int Slider::Axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}

float Slider::Clamped(float v) const {
    // Sorting the limits lets minValue be the larger one, which makes the value fall as the
    // normalized position rises.
    const float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
    float c = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) c = std::round(c);
    return c;
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    const float next = Clamped(v);
    // An unchanged value neither redraws nor notifies, so a listener that sets the same value
    // again does not loop.
    if (next == value) return;
    value = next;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value);
}

float Slider::NormalizedValue() const {
    if (minValue == maxValue) return 0;
    return Mathf::InverseLerp(minValue, maxValue, value);
}

void Slider::SetNormalizedValue(float v) { SetValue(Mathf::Lerp(minValue, maxValue, v)); }

void Slider::OnEnable() {
    // The range fields are public and can be changed without passing through Set, so the value is
    // clamped again here, without notifying.
    value = Clamped(value);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float n = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 lo = Vector2::Zero(), hi = Vector2::One();
        // Reversed directions grow from the far end: at n = 0.25 the fill spans 0.75..1 instead of
        // 0..0.25.
        if (Reversed()) lo[axis] = 1 - n;
        else hi[axis] = n;
        fill->SetAnchorMin(lo);
        fill->SetAnchorMax(hi);
    }
    if (RectTransform* handle = handleRect.Get()) {
        // Starts from the handle's own anchors so that those across the slider's axis are kept.
        Vector2 lo = handle->AnchorMin(), hi = handle->AnchorMax();
        lo[axis] = hi[axis] = Reversed() ? 1 - n : n;
        handle->SetAnchorMin(lo);
        handle->SetAnchorMax(hi);
    }
}

void Slider::UpdateDrag(PointerEventData& eventData) {
    RectTransform* area = nullptr;
    if (RectTransform* handle = handleRect.Get()) area = dynamic_cast<RectTransform*>(handle->Parent());
    if (!area)
        if (RectTransform* fill = fillRect.Get()) area = dynamic_cast<RectTransform*>(fill->Parent());
    if (!area) area = rectTransform();
    if (!area) return;
    const Rect r = area->rect();
    const int axis = Axis();
    const float size = axis == 0 ? r.width : r.height;
    // Written as a negation so that a NaN size is refused along with zero and negative ones,
    // before the division.
    if (!(size > 0)) return;
    Vector2 local;
    if (!ScreenSpace::ScreenPointToLocalPointInRectangle(*area, eventData.position, eventData.PressEventCamera(),
                                                         local))
        return;
    // The rectangle's min edge is subtracted since local zero need not lie there. With x = -100,
    // width 200 and a local position of 50, t is 0.75, or 0.25 when reversed.
    const float t = Mathf::Clamp01((local[axis] - (axis == 0 ? r.x : r.y)) / size);
    SetNormalizedValue(Reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (IsInteractable()) UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& eventData) {
    if (IsInteractable()) UpdateDrag(eventData);
}

}  // namespace engine

QV_TYPE_FIELDS(engine::Slider)
