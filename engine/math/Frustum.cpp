/*
 * Extracts clip planes from a matrix and tests boxes against them, one plane at a time. Because
 * each plane is judged separately, a box outside the frustum near an edge or corner can still
 * pass, so true means possibly visible.
 */
#include "engine/math/Frustum.h"

#include <cmath>

namespace engine::Frustum {
namespace {

Plane FromRow(Vector4 r) {
    const Vector3 n{r.x, r.y, r.z};
    const float length = n.Magnitude();
    if (!(length > 0.0f)) return Plane{};
    Plane p;
    p.normal = n / length;
    // The offset is divided by the same length as the normal, which keeps the plane in place and
    // makes its distances true lengths.
    p.distance = r.w / length;
    return p;
}

}  // namespace

std::array<Plane, 6> CalculatePlanes(const Matrix4x4& m) {
    const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    // A clip-space point is inside when -w <= x <= w, so w + x and w - x must both be
    // non-negative; y and z follow the same pattern.
    return {FromRow(r3 + r0), FromRow(r3 - r0), FromRow(r3 + r1),
            FromRow(r3 - r1), FromRow(r3 + r2), FromRow(r3 - r2)};
}

bool TestPlanesAABB(std::span<const Plane> planes, const Bounds& bounds) {
    for (const Plane& p : planes) {
        // Signed distance of the box corner furthest along the normal.
        const float reach = std::fabs(p.normal.x) * bounds.extents.x + std::fabs(p.normal.y) * bounds.extents.y +
                            std::fabs(p.normal.z) * bounds.extents.z;
        if (p.GetDistanceToPoint(bounds.center) + reach < 0.0f) return false;
    }
    return true;
}

}  // namespace engine::Frustum
