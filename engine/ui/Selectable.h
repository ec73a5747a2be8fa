#pragma once
// Base of the UI controls the player operates (buttons, sliders, toggles): a control reacts only
// while it is interactable, enabled, active, and every canvas group above it allows interaction.

#include "engine/core/Behaviour.h"
#include "engine/io/RecordField.h"

namespace engine {

class RectTransform;

class Selectable : public Behaviour {
public:
    bool interactable = true;

    // Authored fields of every control (each kind lists them before its own).
    static constexpr auto Fields() { return FieldList(Field("interactable", &Selectable::interactable)); }

    bool IsInteractable() const;
    RectTransform* rectTransform() const;

protected:
    // Gives the object a RectTransform when it has none.
    Selectable();
};

}  // namespace engine
