/*
 * Numbers triangles as they are constructed, computes their incentre and draws them as short-lived
 * line objects for debugging.
 */
#include "hexsphere/MeshTriangle.h"

#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"

#include <vector>

using engine::Vector3;

// Copies keep the Id of the triangle they were made from; only this constructor advances the
// counter.
MeshTriangle::MeshTriangle(Vector3 p, Vector3 q, Vector3 r, int i0, int i1, int i2)
    : Vertices{p, q, r}, Indices{i0, i1, i2}, Id(ID++) {}

Vector3 MeshTriangle::GetIncenter() const {
    const Vector3 p = Vertices[0];
    const Vector3 q = Vertices[1];
    const Vector3 r = Vertices[2];
    const float qr = Vector3::Distance(q, r);
    const float pr = Vector3::Distance(p, r);
    const float pq = Vector3::Distance(p, q);
    // For p = (0, 0, 0), q = (3, 0, 0) and r = (0, 4, 0) the weights are 5, 4 and 3, giving (12,
    // 12, 0) / 12 = (1, 1, 0). If all corners coincide, the sum of lengths is zero and the
    // division has no usable result.
    return (qr * p + pr * q + pq * r) / (qr + pr + pq);
}

namespace {

// A line object that lives for `duration` seconds.
void DebugLine(std::vector<Vector3> points, bool loop, float duration, engine::Color color) {
    auto* go = engine::GameObject::Create("Debug Line");
    auto* line = go->AddComponent<engine::LineRenderer>();
    line->SetPositions(std::move(points));
    line->loop = loop;
    line->startWidth = line->endWidth = MeshTriangle::DEBUG_LINE_WIDTH;
    line->startColor = line->endColor = color;
    engine::Object::Destroy(go, duration);
}

}  // namespace

void MeshTriangle::DrawNormal(float duration, engine::Color color) const {
    const Vector3 from = GetIncenter();
    const Vector3 normal = Vector3::Cross(Vertices[1] - Vertices[0], Vertices[2] - Vertices[0]).Normalized();
    DebugLine({from, from + normal * (from.Magnitude() * 0.1f)}, false, duration, color);
}

void MeshTriangle::DrawTriangle(float duration, engine::Color color) const {
    DebugLine({Vertices[0], Vertices[1], Vertices[2]}, true, duration, color);
}
