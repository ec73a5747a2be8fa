#pragma once
// Exact ray, sphere-sweep and sphere-overlap tests against the collider shapes, in double
// precision. Used by the physics queries after the broadphase has picked the candidates; the
// simulation itself stays with Bullet.

class btBvhTriangleMeshShape;

namespace engine::detail {

struct DVec3 {
    double x = 0, y = 0, z = 0;

    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
};

inline DVec3 operator+(DVec3 a, DVec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline DVec3 operator-(DVec3 a, DVec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline DVec3 operator-(DVec3 a) { return {-a.x, -a.y, -a.z}; }
inline DVec3 operator*(DVec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double Dot(DVec3 a, DVec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline DVec3 Cross(DVec3 a, DVec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A collider's shape placed in the world. `axes` are the world directions of its local x, y, z.
struct QueryShape {
    enum class Kind { Sphere, Capsule, Box, Mesh };
    Kind kind = Kind::Sphere;
    DVec3 position;
    DVec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double radius = 0;       // sphere, capsule
    double halfSegment = 0;  // capsule: half the distance between the cap centres
    int axis = 1;            // capsule
    DVec3 halfExtents;       // box
    const btBvhTriangleMeshShape* mesh = nullptr;  // larger meshes: their tree, in the local frame, scale included
    // Small meshes (they have no tree): the mesh's vertices (x, y, z each) and triangles (three
    // indices each), tested one by one.
    const float* vertices = nullptr;
    const int* triangles = nullptr;
    // Plane of each triangle: unit face normal (zero when degenerate) and its offset, then its
    // bounding sphere (centre and radius): eight floats.
    const float* planes = nullptr;
    DVec3 localMin, localMax;        // mesh bounds in its frame
    int triangleCount = 0;
};

// Triangles of at most this many are tested one by one.
inline constexpr int kSmallMeshTriangles = 64;

struct QueryHit {
    double distance = 0;
    DVec3 point;
    DVec3 normal;
    int triangle = -1;
    bool initialOverlap = false;
};

// Closest points: of a segment to a point, of a triangle to a point (degenerate triangles by
// their edges), and between two segments.
DVec3 ClosestOnSegment(DVec3 p, DVec3 a, DVec3 b);
DVec3 ClosestOnTriangle(DVec3 p, DVec3 a, DVec3 b, DVec3 c);
void ClosestSegmentSegment(DVec3 p1, DVec3 q1, DVec3 p2, DVec3 q2, DVec3& c1, DVec3& c2);

// Sweeps a sphere of `radius` (0: a ray) from `origin` along the unit `direction` for up to
// `maxDistance`. A sweep that starts touching the shape reports initialOverlap (distance 0); a
// ray never hits a shape it starts inside. Mesh triangles are hit from the front only unless
// `backfaces`.
bool Sweep(const QueryShape& shape, DVec3 origin, DVec3 direction, double maxDistance, double radius,
           bool backfaces, QueryHit& out);

// Whether the sphere touches the shape; `distance` is then from the centre to the shape's surface
// (0 when the centre is inside a solid shape).
bool Overlap(const QueryShape& shape, DVec3 centre, double radius, double& distance);

}  // namespace engine::detail
