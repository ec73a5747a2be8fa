#pragma once
// Plane of the points p with Dot(normal, p) + distance == 0; the normal is a unit vector and its
// side is the positive side.

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Plane {
    Vector3 normal;
    float distance = 0;

    Plane() = default;
    // The normal is normalised in every constructor.
    Plane(Vector3 inNormal, Vector3 inPoint);
    Plane(Vector3 inNormal, float d);
    // Through three points, normal along Cross(b - a, c - a).
    Plane(Vector3 a, Vector3 b, Vector3 c);

    void SetNormalAndPosition(Vector3 inNormal, Vector3 inPoint);
    void Set3Points(Vector3 a, Vector3 b, Vector3 c);
    void Flip();
    Plane Flipped() const;
    // Moves the plane by `translation`.
    void Translate(Vector3 translation);

    float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(normal, point) + distance; }
    // True on the side the normal points to.
    bool GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0.0f; }
    bool SameSide(Vector3 a, Vector3 b) const;
    Vector3 ClosestPointOnPlane(Vector3 point) const;
    // Distance along the ray to the plane in `enter`. False when the ray is parallel (enter 0) or
    // points away (enter negative: the hit behind the origin).
    bool Raycast(const Ray& ray, float& enter) const;
};

}  // namespace engine
