#pragma once
// A control for a value between minValue and maxValue, set by pressing or dragging along it.
// `fillRect` stretches from the start to the value and `handleRect` sits at the value (both
// through their anchors, along the slider's direction, within their parent's rectangle). Pointer
// positions are read in the rectangle of the handle's parent (else the fill's parent, else the
// slider's own).

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable,
               public IPointerDownHandler,
               public IInitializePotentialDragHandler,
               public IDragHandler {
public:
    Slider() = default;

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    float Value() const { return value; }
    // Clamped to the range (and rounded with wholeNumbers); raises onValueChanged when the value
    // changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0 at minValue, 1 at maxValue (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float v);

    // The value after its range, set without notifying (nobody listens while a document loads).
    static constexpr auto Fields();  // listed in Slider.cpp
    using FieldsInSource = void;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

protected:
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    float Clamped(float v) const;
    void UpdateVisuals();
    void UpdateDrag(PointerEventData& eventData);
    bool Reversed() const;
    int Axis() const;

    float value = 0;
};

}  // namespace engine
