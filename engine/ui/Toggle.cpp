/*
 * Keeps an on/off state and its graphic in step: clicks, code and loaded fields all change the
 * state through Set, which updates the graphic before it tells listeners.
 */
#include "engine/ui/Toggle.h"
#include "engine/assets/TypeRegistry.h"

constexpr auto engine::Toggle::Fields() {
    return std::tuple_cat(Selectable::Fields(),
                          FieldList(Field("graphic", &Toggle::graphic),
                                    Property("isOn", &Toggle::IsOn, &Toggle::SetIsOnWithoutNotify)));
}

namespace engine {

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify) {
    if (value == isOn) return;
    isOn = value;
    UpdateGraphic();
    if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn);
}

// Set does nothing for an unchanged value, so a state still at its default first reaches the
// graphic here.
void Toggle::OnEnable() { UpdateGraphic(); }

void Toggle::OnPointerClick(PointerEventData& eventData) {
    (void)eventData;
    if (IsInteractable()) SetIsOn(!isOn);
}

}  // namespace engine

QV_TYPE_FIELDS(engine::Toggle)
