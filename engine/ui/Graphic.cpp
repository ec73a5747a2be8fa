/*
 * Makes sure a graphic's object has a RectTransform from construction on, and looks up rectangle
 * and canvas afresh at each call, so reparenting leaves no stale pointer here.
 */
#include "engine/ui/Graphic.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/ui/RaycastGraphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Graphic::Graphic() { RectTransform::Ensure(gameObject()); }

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(true); }

}  // namespace engine

QV_TYPE_FIELDS(engine::RaycastGraphic)  // has no source file of its own
