/*
 * Raises onClick for a pointer click or a call from code, but only while the button is
 * interactable.
 */
#include "engine/ui/Button.h"
#include "engine/assets/TypeRegistry.h"

constexpr auto engine::Button::Fields() { return Selectable::Fields(); }

namespace engine {

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    (void)eventData;
    Press();
}

}  // namespace engine

QV_TYPE_FIELDS(engine::Button)
