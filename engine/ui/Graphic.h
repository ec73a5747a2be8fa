#pragma once
// Base of everything a canvas draws and hit-tests: a coloured rectangle of its RectTransform.
// A graphic belongs to the nearest canvas above it (or on its own object). It takes part in
// pointer hit tests when `raycastTarget` is set, it is enabled and active, and every canvas group
// above it blocks raycasts.

#include "engine/core/Behaviour.h"
#include "engine/io/RecordField.h"
#include "engine/math/Color.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // Authored fields of every graphic (each kind lists them before its own).
    static constexpr auto Fields() {
        return FieldList(Field("color", &Graphic::color), Field("raycastTarget", &Graphic::raycastTarget));
    }

    RectTransform* rectTransform() const;
    // The nearest canvas on this object or above it; null when none.
    Canvas* canvas() const;
    // Whether the graphic produces anything to draw (a raycast-only graphic does not).
    virtual bool DrawsGeometry() const { return true; }

protected:
    // Gives the object a RectTransform when it has none.
    Graphic();
};

}  // namespace engine
