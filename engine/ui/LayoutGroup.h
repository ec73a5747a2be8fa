#pragma once
// Lines up the active children of its object in a column (from the top) or a row (from the
// left), `padding` in from that corner of its rectangle and `spacing` apart, each child keeping
// its own size; inactive children take no room. Children are anchored at the group's top-left
// corner (anchorMin = anchorMax = (0, 1), keeping their size) and placed there by their anchored
// position, whatever their pivot. The group lays out in LateUpdate, so children switched on or
// off during the frame are in place before drawing; Layout() does it at once.

#include "engine/core/Behaviour.h"
#include "engine/io/RecordField.h"
#include "engine/math/Vector2.h"

namespace engine {

enum class LayoutAxis { Horizontal = 0, Vertical = 1 };

class LayoutGroup : public Behaviour {
public:
    LayoutAxis axis = LayoutAxis::Vertical;
    float spacing = 0;
    Vector2 padding;  // x from the left edge, y from the top edge

    static constexpr auto Fields();  // listed in LayoutGroup.cpp
    using FieldsInSource = void;

    void Layout();

protected:
    void LateUpdate() override { Layout(); }
};

}  // namespace engine
