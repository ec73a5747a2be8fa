#pragma once
// Axis-aligned box given by its centre and half size (extents).

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

#include <iosfwd>

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;

    Bounds() = default;
    Bounds(Vector3 center, Vector3 size) : center(center), extents(size * 0.5f) {}

    Vector3 Size() const { return extents * 2.0f; }
    void SetSize(Vector3 size) { extents = size * 0.5f; }
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    void SetMinMax(Vector3 min, Vector3 max);

    // Grows to hold the point / the other box.
    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& other);
    // Grows the size by `amount` on every axis (the extents by half of it).
    void Expand(float amount);
    void Expand(Vector3 amount);

    // Faces count as inside.
    bool Contains(Vector3 point) const;
    bool Intersects(const Bounds& other) const;
    // Squared distance from the point to the box (0 inside).
    float SqrDistance(Vector3 point) const;
    // The point of the box nearest to `point` (the point itself inside).
    Vector3 ClosestPoint(Vector3 point) const;
    // Whether the ray hits the box; `distance` is where it enters (0 when it starts inside).
    bool IntersectRay(const Ray& ray) const;
    bool IntersectRay(const Ray& ray, float& distance) const;
};

bool operator==(const Bounds& a, const Bounds& b);
inline bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }
std::ostream& operator<<(std::ostream& out, const Bounds& b);

}  // namespace engine
