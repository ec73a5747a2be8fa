/*
 * Keeps a plane as a unit normal and an offset, and answers distance, side and ray queries from
 * them. The setters derive the offset from a point on the plane, and the queries rely on the
 * normal staying unit length.
 */
#include "engine/math/Plane.h"

#include <cmath>

namespace engine {

Plane::Plane(Vector3 inNormal, Vector3 inPoint) { SetNormalAndPosition(inNormal, inPoint); }

Plane::Plane(Vector3 inNormal, float d) : normal(inNormal.Normalized()), distance(d) {}

Plane::Plane(Vector3 a, Vector3 b, Vector3 c) { Set3Points(a, b, c); }

void Plane::SetNormalAndPosition(Vector3 inNormal, Vector3 inPoint) {
    normal = inNormal.Normalized();
    // Solves the plane equation for the offset: normal (0, 1, 0) through (5, 3, 0) gives -3.
    distance = -Vector3::Dot(normal, inPoint);
}

void Plane::Set3Points(Vector3 a, Vector3 b, Vector3 c) {
    normal = Vector3::Cross(b - a, c - a).Normalized();
    distance = -Vector3::Dot(normal, a);
}

void Plane::Flip() {
    normal = -normal;
    distance = -distance;
}

Plane Plane::Flipped() const { return Plane(-normal, -distance); }

void Plane::Translate(Vector3 translation) { distance -= Vector3::Dot(normal, translation); }

bool Plane::SameSide(Vector3 a, Vector3 b) const {
    const float da = GetDistanceToPoint(a);
    const float db = GetDistanceToPoint(b);
    // Points exactly on the plane count with the negative side, as in GetSide.
    return (da > 0.0f && db > 0.0f) || (da <= 0.0f && db <= 0.0f);
}

Vector3 Plane::ClosestPointOnPlane(Vector3 point) const { return point - normal * GetDistanceToPoint(point); }

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float along = Vector3::Dot(ray.direction, normal);
    const float toPlane = -Vector3::Dot(ray.origin, normal) - distance;
    if (std::fabs(along) < 1e-12f) {
        enter = 0.0f;
        return false;
    }
    // From height 5 straight down to the plane y = 0, this is -5 / -1 = 5. An origin on the plane
    // gives 0 and so no hit.
    enter = toPlane / along;
    return enter > 0.0f;
}

}  // namespace engine
