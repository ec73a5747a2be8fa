#pragma once
// Draws a line through a list of points, in world space or in the object's space, with a width
// and colour running from start to end.

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

#include <tuple>
#include <vector>

namespace engine {

class LineRenderer : public Renderer {
public:
    LineRenderer() : Renderer(RendererKind::Line) {}

    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 1;
    float endWidth = 1;
    float widthMultiplier = 1;
    Color startColor = Color::White();
    Color endColor = Color::White();

    int PositionCount() const { return static_cast<int>(positions.size()); }
    // New points are at the origin.
    void SetPositionCount(int count);
    // An index out of range is logged and ignored (reads give the zero vector).
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> value) { positions = std::move(value); }
    const std::vector<Vector3>& GetPositions() const { return positions; }

    // Authored fields.
    static constexpr auto Fields();  // listed in LineRenderer.cpp
    using FieldsInSource = void;

protected:
    // Around the points, grown by half the widest width.
    Bounds LocalBounds() const override;
    Bounds WorldBounds() const override;

private:
    Bounds PointBounds() const;

    std::vector<Vector3> positions;
};

}  // namespace engine
