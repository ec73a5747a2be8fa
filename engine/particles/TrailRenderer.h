#pragma once
// A trail behind a moving object: while `emitting`, the object's world position is added as a
// point each frame once it has moved `minVertexDistance` from the last one; every point fades
// out `time` seconds (game time) after it was added. Points are sampled after LateUpdate, and
// only while the renderer is enabled on an active object.

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

#include <tuple>
#include <vector>

namespace engine {

class ParticleSimulation;

class TrailRenderer : public Renderer {
public:
    float time = 5;
    bool emitting = true;
    float minVertexDistance = 0.1f;
    float startWidth = 1;
    float endWidth = 1;
    float widthMultiplier = 1;
    Color startColor = Color::White();
    Color endColor = Color::White();

    TrailRenderer();
    ~TrailRenderer() override;

    // Removes every point.
    void Clear() { points.clear(); }
    int PositionCount() const { return static_cast<int>(points.size()); }
    // The zero vector out of range. Oldest first.
    Vector3 GetPosition(int index) const;
    // Game time at which the point was added.
    float GetPointTime(int index) const;

    // Authored fields.
    static constexpr auto Fields();  // listed in TrailRenderer.cpp
    using FieldsInSource = void;

protected:
    Bounds LocalBounds() const override { return {}; }
    Bounds WorldBounds() const override;

private:
    friend class ParticleSimulation;

    struct Point {
        Vector3 position;
        float time;
    };
    void Sample(float now);

    std::vector<Point> points;
    int listSlot = -1;
};

}  // namespace engine
