/*
 * Keeps the list of world positions that make up a trail. The constructor adds the renderer to the
 * particle simulation and the destructor takes it out again. A sample first drops expired points
 * and then may append the current position, so the list stays oldest first for the index getters.
 */
#include "engine/particles/TrailRenderer.h"
#include "engine/assets/TypeRegistry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSimulation.h"

#include <algorithm>

constexpr auto engine::TrailRenderer::Fields() {
    using T = TrailRenderer;
    return std::tuple_cat(Renderer::Fields(),
                          FieldList(Field("time", &T::time), Field("emitting", &T::emitting),
                                    Field("minVertexDistance", &T::minVertexDistance), Field("startWidth", &T::startWidth),
                                    Field("endWidth", &T::endWidth), Field("widthMultiplier", &T::widthMultiplier),
                                    Field("startColor", &T::startColor), Field("endColor", &T::endColor)));
}

namespace engine {

TrailRenderer::TrailRenderer() : Renderer(RendererKind::Trail) { ParticleSimulation::Add(this); }
TrailRenderer::~TrailRenderer() { ParticleSimulation::Remove(this); }

Vector3 TrailRenderer::GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? points[static_cast<std::size_t>(index)].position : Vector3::Zero();
}

float TrailRenderer::GetPointTime(int index) const {
    return index >= 0 && index < PositionCount() ? points[static_cast<std::size_t>(index)].time : 0.0f;
}

void TrailRenderer::Sample(float now) {
    if (IsDestroyed() || !IsDrawn()) return;
    // Runs before the emitting check, so a trail that has stopped emitting still fades away. With
    // a time of 5, a point added at 2 goes once now reaches 7.
    std::erase_if(points, [&](const Point& p) { return now - p.time >= time; });
    if (!emitting) return;
    const Vector3 here = transform()->Position();
    // Distance counts from the last stored point, not from the last frame, so slow movement still
    // adds up to a new point.
    if (points.empty() || Vector3::Distance(points.back().position, here) >= minVertexDistance)
        points.push_back({here, now});
}

Bounds TrailRenderer::WorldBounds() const {
    if (points.empty()) return {};
    // Starts at a real point, so the world origin is not drawn into the bounds.
    Bounds b(points.front().position, Vector3::Zero());
    for (const Point& p : points) b.Encapsulate(p.position);
    b.Expand(std::max(startWidth, endWidth) * widthMultiplier);
    return b;
}

}  // namespace engine

QV_TYPE_FIELDS(engine::TrailRenderer)
