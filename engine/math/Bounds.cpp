/*
 * Does box arithmetic on a centre and half size, deriving the low and high corners through Min()
 * and Max() whenever a test needs them. Growing to hold a point rebuilds the box from its new
 * corners in SetMinMax, and growing to hold a box does so for two points. Containment, overlap and
 * ray tests compare the axes separately, which works because the box is axis-aligned.
 */
#include "engine/math/Bounds.h"

#include "engine/math/Mathf.h"

#include <cmath>
#include <ostream>

namespace engine {

void Bounds::SetMinMax(Vector3 min, Vector3 max) {
    // Corners (0, 0, 0) and (4, 2, 2) give extents (2, 1, 1) and centre (2, 1, 1). The centre is
    // computed from the new extents, so this line comes first.
    extents = (max - min) * 0.5f;
    center = min + extents;
}

void Bounds::Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
    // Two opposite corners are enough, since they carry the lowest and highest value on every
    // axis.
    Encapsulate(other.center - other.extents);
    Encapsulate(other.center + other.extents);
}

void Bounds::Expand(float amount) { extents += Vector3{amount, amount, amount} * 0.5f; }

// A negative amount shrinks the box; once an extent falls below 0, Min() exceeds Max() on that
// axis and Contains finds no point inside.
void Bounds::Expand(Vector3 amount) { extents += amount * 0.5f; }

bool Bounds::Contains(Vector3 p) const {
    const Vector3 lo = Min();
    const Vector3 hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 lo = Min(), hi = Max();
    const Vector3 olo = other.Min(), ohi = other.Max();
    return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
}

Vector3 Bounds::ClosestPoint(Vector3 p) const {
    const Vector3 lo = Min(), hi = Max();
    return {Mathf::Clamp(p.x, lo.x, hi.x), Mathf::Clamp(p.y, lo.y, hi.y), Mathf::Clamp(p.z, lo.z, hi.z)};
}

float Bounds::SqrDistance(Vector3 p) const { return (ClosestPoint(p) - p).SqrMagnitude(); }

bool Bounds::IntersectRay(const Ray& ray) const {
    float distance;
    return IntersectRay(ray, distance);
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    // Slabs: the interval of the ray inside the box on each axis, intersected.
    const Vector3 lo = Min(), hi = Max();
    // Starting at 0 ignores the part of the line behind the origin: a box wholly behind gets a
    // negative exit and fails the enter > exit test.
    float enter = 0.0f;
    float exit = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin[axis];
        const float d = ray.direction[axis];
        // A ray almost parallel to this pair of faces is not divided by its tiny component; it
        // misses if its origin lies outside them, otherwise the axis sets no limit.
        if (std::fabs(d) < 1e-12f) {
            if (o < lo[axis] || o > hi[axis]) {
                distance = 0.0f;
                return false;
            }
            continue;
        }
        float t0 = (lo[axis] - o) / d;
        float t1 = (hi[axis] - o) / d;
        // A negative direction component meets the high face first. For faces at -1 and 1, origin
        // 3 and direction -1, t0 = 4 and t1 = 2 become 2 and 4.
        if (t0 > t1) std::swap(t0, t1);
        enter = Mathf::Max(enter, t0);
        exit = Mathf::Min(exit, t1);
        if (enter > exit) {
            distance = 0.0f;
            return false;
        }
    }
    distance = enter;
    return true;
}

bool operator==(const Bounds& a, const Bounds& b) { return a.center == b.center && a.extents == b.extents; }

std::ostream& operator<<(std::ostream& out, const Bounds& b) {
    return out << "Center: " << b.center << ", Extents: " << b.extents;
}

}  // namespace engine
