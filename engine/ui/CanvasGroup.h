#pragma once
// Fades and switches a whole UI subtree: its alpha multiplies the alpha of every graphic below
// it (and of nested groups); a group that is not interactable makes every selectable below it
// inert; one that does not block raycasts lets pointers pass through every graphic below it.
// A group with `ignoreParentGroups` starts afresh from its own values. A disabled group has no
// effect.

#include "engine/core/Behaviour.h"
#include "engine/io/RecordField.h"

namespace engine {

class GameObject;

class CanvasGroup : public Behaviour {
public:
    CanvasGroup() = default;

    float Alpha() const { return alpha; }
    // Clamped to 0..1.
    void SetAlpha(float value);

    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    static constexpr auto Fields();  // listed in CanvasGroup.cpp
    using FieldsInSource = void;

    // The combined effect of the enabled groups on `gameObject` and above it.
    static float GroupAlpha(const GameObject* gameObject);
    static bool AllowsInteraction(const GameObject* gameObject);
    static bool BlocksRaycasts(const GameObject* gameObject);

private:
    float alpha = 1;
};

}  // namespace engine
