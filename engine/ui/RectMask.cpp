/*
 * Constructing the mask converts its object's transform when needed, so that the later cast in
 * rectTransform() can succeed.
 */
#include "engine/ui/RectMask.h"
#include "engine/assets/TypeRegistry.h"

#include "engine/ui/RectTransform.h"

namespace engine {

RectMask::RectMask() { RectTransform::Ensure(gameObject()); }

RectTransform* RectMask::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

}  // namespace engine

QV_TYPE_FIELDS(engine::RectMask)
