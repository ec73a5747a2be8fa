/*
 * Decides whether a control may react, from its own flag, its active state and the canvas groups,
 * and gives it a RectTransform.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Selectable::Selectable() { RectTransform::Ensure(gameObject()); }

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

RectTransform* Selectable::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

}  // namespace engine
