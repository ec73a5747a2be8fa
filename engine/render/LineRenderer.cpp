/*
 * Stores a line's points and works out the box around them. Reads and writes by index are checked
 * against the current point count, so SetPositionCount or SetPositions must make room first. The
 * box is reported as local or world bounds, depending on the space the points are in.
 */
#include "engine/render/LineRenderer.h"
#include "engine/assets/TypeRegistry.h"

#include "engine/core/Debug.h"

#include <algorithm>

constexpr auto engine::LineRenderer::Fields() {
    using L = LineRenderer;
    // The base renderer's fields come first, followed by the line's own.
    return std::tuple_cat(Renderer::Fields(),
                          FieldList(Field("positions", &L::positions), Field("useWorldSpace", &L::useWorldSpace),
                                    Field("loop", &L::loop), Field("startWidth", &L::startWidth),
                                    Field("endWidth", &L::endWidth), Field("widthMultiplier", &L::widthMultiplier),
                                    Field("startColor", &L::startColor), Field("endColor", &L::endColor)));
}

namespace engine {

// A negative count empties the line. Growing keeps the existing points; shrinking drops those at
// the end.
void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<std::size_t>(std::max(count, 0)), Vector3::Zero()); }

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= PositionCount()) {
        Debug::LogErrorFormat("LineRenderer.SetPosition index out of bounds! ({0})", index);
        return;
    }
    positions[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) {
        Debug::LogErrorFormat("LineRenderer.GetPosition index out of bounds! ({0})", index);
        return Vector3::Zero();
    }
    return positions[static_cast<std::size_t>(index)];
}

Bounds LineRenderer::PointBounds() const {
    if (positions.empty()) return {};
    // Starts at the first point, since a default box could pull in the origin.
    Bounds b(positions.front(), Vector3::Zero());
    for (const Vector3& p : positions) b.Encapsulate(p);
    // Widths 1 and 3 with multiplier 2 expand the box by 6.
    b.Expand(std::max(startWidth, endWidth) * widthMultiplier);
    return b;
}

Bounds LineRenderer::LocalBounds() const { return useWorldSpace ? Bounds() : PointBounds(); }

Bounds LineRenderer::WorldBounds() const { return useWorldSpace ? PointBounds() : Renderer::WorldBounds(); }

}  // namespace engine

QV_TYPE_FIELDS(engine::LineRenderer)
