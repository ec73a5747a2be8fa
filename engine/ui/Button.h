#pragma once
// A control that does something when clicked. Authored bindings are added to onClick as
// listeners when the button is loaded (AddListener, kept for the button's life); code subscribes
// and keeps its token.

#include "engine/core/Event.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Button() = default;

    Event<> onClick;

    // Listeners are added in code.
    static constexpr auto Fields();  // listed in Button.cpp
    using FieldsInSource = void;

    // Clicks the button as a pointer would: raises onClick when it is interactable.
    void Press();

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
