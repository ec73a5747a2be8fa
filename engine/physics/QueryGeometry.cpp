/*
 * Moves a sphere, or a ray when the radius is 0, along a direction against one shape, and measures
 * how far a sphere's centre is from a shape, all in double precision. Sweep and Overlap pick the
 * method by the shape's kind. Most sweeps reduce to a ray against the shape grown by the radius: a
 * larger sphere or capsule, or for boxes and triangles the faces moved outward plus capsules
 * around the edges. Boxes and meshes are solved in the shape's own frame and the results turned
 * back. Directions must have unit length, so that ray times are distances. No function here keeps
 * state between calls.
 */
#include "engine/physics/QueryGeometry.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace engine::detail {
namespace {

// Stands for "nothing hit yet": a finite time compares as smaller, so the first hit replaces it
// without a special case.
constexpr double kInf = std::numeric_limits<double>::infinity();
// Slack on barycentric weights, so it is relative to the triangle's size. It keeps a point on an
// edge shared by two triangles from being rejected by both through rounding.
constexpr double kBaryTolerance = 1e-9;

double Length(DVec3 v) { return std::sqrt(Dot(v, v)); }

// A zero vector stays zero instead of becoming NaN. This matters when a sphere's centre lies
// exactly on the closest point, where no normal can be derived.
DVec3 Normalized(DVec3 v) {
    const double l = Length(v);
    return l > 0 ? v * (1.0 / l) : DVec3{};
}

DVec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btVector3 ToBt(DVec3 v) {
    return {static_cast<btScalar>(v.x), static_cast<btScalar>(v.y), static_cast<btScalar>(v.z)};
}

// The dot products undo the rotation only because the axes are perpendicular and of unit length.
// The frame carries no scale, so lengths and hit times found in it hold in the world too.
DVec3 ToLocal(const QueryShape& s, DVec3 p) {
    const DVec3 r = p - s.position;
    return {Dot(r, s.axes[0]), Dot(r, s.axes[1]), Dot(r, s.axes[2])};
}
// Directions are turned but not shifted; using ToLocal on one would wrongly subtract the shape's
// position.
DVec3 DirToLocal(const QueryShape& s, DVec3 d) { return {Dot(d, s.axes[0]), Dot(d, s.axes[1]), Dot(d, s.axes[2])}; }
DVec3 DirToWorld(const QueryShape& s, DVec3 d) { return s.axes[0] * d.x + s.axes[1] * d.y + s.axes[2] * d.z; }
DVec3 ToWorld(const QueryShape& s, DVec3 p) { return s.position + DirToWorld(s, p); }

}  // namespace

// Projects p on the line and clamps to the ends. With a = (0,0,0), b = (4,0,0) and p = (6,3,0), t
// is 24 / 16 = 1.5, clamped to 1, which gives b.
DVec3 ClosestOnSegment(DVec3 p, DVec3 a, DVec3 b) {
    const DVec3 ab = b - a;
    const double l2 = Dot(ab, ab);
    if (l2 <= 0) return a;
    const double t = std::clamp(Dot(p - a, ab) / l2, 0.0, 1.0);
    return a + ab * t;
}

// Closest point of triangle abc to p (Ericson, Real-Time Collision Detection 5.1.5); degenerate
// triangles fall back to their edges.
DVec3 ClosestOnTriangle(DVec3 p, DVec3 a, DVec3 b, DVec3 c) {
    const DVec3 ab = b - a, ac = c - a;
    const DVec3 n = Cross(ab, ac);
    // The squared cross product is the product of the squared sides times the squared sine of
    // their angle, so this compares the sine with about 1e-12, whatever the triangle's size.
    // Thinner triangles would make the divisions below meaningless.
    if (Dot(n, n) <= 1e-24 * std::max(Dot(ab, ab) * Dot(ac, ac), 1e-300)) {
        DVec3 best = ClosestOnSegment(p, a, b);
        for (DVec3 q : {ClosestOnSegment(p, b, c), ClosestOnSegment(p, c, a)})
            if (Dot(q - p, q - p) < Dot(best - p, best - p)) best = q;
        return best;
    }
    const DVec3 ap = p - a;
    const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    // The corners and edges are tested before the face, and each early return relies on the
    // regions ruled out above it. Here p lies behind a along both sides, so a itself is closest.
    if (d1 <= 0 && d2 <= 0) return a;
    const DVec3 bp = p - b;
    const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    // vc is the unscaled weight of c; when it is not positive, p lies beyond edge ab. For a =
    // (0,0,0), b = (4,0,0), c = (0,4,0) and p = (1,-2,0), d1 = 4, d3 = -12 and vc = -128, so the
    // result is a + ab * 4/16 = (1,0,0).
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const DVec3 cp = p - c;
    const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Only points over the face get here. Dividing by the sum turns the three values into weights
    // that add up to 1.
    const double denom = 1.0 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Closest points of segments p1q1 and p2q2 (Ericson 5.1.9).
void ClosestSegmentSegment(DVec3 p1, DVec3 q1, DVec3 p2, DVec3 q2, DVec3& c1, DVec3& c2) {
    const DVec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const double a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
    double s, t;
    // Segments without length are handled first, since the general case divides by both squared
    // lengths.
    if (a <= 1e-18 && e <= 1e-18) {
        c1 = p1;
        c2 = p2;
        return;
    }
    if (a <= 1e-18) {
        s = 0;
        t = std::clamp(f / e, 0.0, 1.0);
    } else {
        const double c = Dot(d1, r);
        if (e <= 1e-18) {
            t = 0;
            s = std::clamp(-c / a, 0.0, 1.0);
        } else {
            const double b = Dot(d1, d2);
            const double denom = a * e - b * b;
            // Parallel segments have no unique closest pair, so s = 0 is as good a start as
            // another; the steps for t below still find a valid pair.
            s = denom > 0 ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
            t = (b * s + f) / e;
            // t was computed for the current s. Once t is clamped to an end of the second segment,
            // s must be found again for that end, or the pair would not be the closest.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0, 1.0);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0, 1.0);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

namespace {

// Whether p (on the triangle's plane) lies inside the triangle, edges included.
bool InsideTriangle(DVec3 p, DVec3 a, DVec3 b, DVec3 c) {
    // Solves p - a = v * v0 + w * v1 by dot products. The point is inside when v, w and the
    // remainder 1 - v - w are not negative, within the tolerance.
    const DVec3 v0 = b - a, v1 = c - a, v2 = p - a;
    const double d00 = Dot(v0, v0), d01 = Dot(v0, v1), d11 = Dot(v1, v1);
    const double d20 = Dot(v2, v0), d21 = Dot(v2, v1);
    const double denom = d00 * d11 - d01 * d01;
    if (denom <= 0) return false;
    const double v = (d11 * d20 - d01 * d21) / denom;
    const double w = (d00 * d21 - d01 * d20) / denom;
    return v >= -kBaryTolerance && w >= -kBaryTolerance && v + w <= 1 + kBaryTolerance;
}

// First time in [0, maxT] at which the ray o + t d is within R of c; the origin may be inside.
bool RaySphere(DVec3 o, DVec3 d, DVec3 c, double R, double maxT, double& t) {
    // Solves t² + 2bt + cc = 0, which has no factor on t² because d has unit length. From 5 units
    // before the centre with R = 2, b = -5 and cc = 21, so disc = 4 and t = 5 - 2 = 3.
    const DVec3 m = o - c;
    const double b = Dot(m, d);
    const double cc = Dot(m, m) - R * R;
    // Outside and moving away: both roots are negative, and the clamp below would otherwise report
    // a false hit at 0.
    if (cc > 0 && b > 0) return false;
    const double disc = b * b - cc;
    if (disc < 0) return false;
    // An origin inside gives a negative entry time, which becomes 0.
    t = std::max(-b - std::sqrt(disc), 0.0);
    return t <= maxT;
}

// First time in [0, maxT] at which the ray is within R of the segment ab (origin outside).
bool RayCapsule(DVec3 o, DVec3 d, DVec3 a, DVec3 b, double R, double maxT, double& t) {
    {  // cheap rejection: the path never comes within R of the segment
        DVec3 onPath, onSegment;
        ClosestSegmentSegment(o, o + d * maxT, a, b, onPath, onSegment);
        const DVec3 gap = onPath - onSegment;
        if (Dot(gap, gap) > R * R) return false;
    }
    double best = kInf;
    const DVec3 ab = b - a;
    const double len2 = Dot(ab, ab);
    // The side of the capsule is tested first, as an endless cylinder. A segment of almost no
    // length has no usable axis and is left to the end spheres.
    if (len2 > 1e-24) {
        const double len = std::sqrt(len2);
        const DVec3 n = ab * (1.0 / len);
        const DVec3 ao = o - a;
        // Removing the parts along the axis leaves a ray against a circle. The shortened direction
        // no longer has unit length, so A stays in the quadratic; A near 0 means a ray along the
        // axis, which can only enter through an end.
        const DVec3 dp = d - n * Dot(d, n);
        const DVec3 mp = ao - n * Dot(ao, n);
        const double A = Dot(dp, dp), B = Dot(mp, dp), C = Dot(mp, mp) - R * R;
        if (A > 1e-24) {
            const double disc = B * B - A * C;
            if (disc >= 0) {
                const double tc = (-B - std::sqrt(disc)) / A;
                if (tc >= 0 && tc <= maxT) {
                    const double s = Dot(ao + d * tc, n);
                    // A cylinder hit counts only between the two ends. Beyond them the surface is
                    // that of the end spheres, tested next.
                    if (s >= 0 && s <= len) best = tc;
                }
            }
        }
    }
    double ts;
    // The capsule is the union of the cylinder and both spheres, so the earliest entry into one of
    // them is the entry into the whole.
    if (RaySphere(o, d, a, R, maxT, ts)) best = std::min(best, ts);
    if (len2 > 0 && RaySphere(o, d, b, R, maxT, ts)) best = std::min(best, ts);
    if (best == kInf) return false;
    t = best;
    return true;
}

// Sweep (or ray, radius 0) against one triangle; the start is known not to touch it.
bool SweepTriangle(DVec3 a, DVec3 b, DVec3 c, DVec3 o, DVec3 d, double maxT, double r, bool backfaces, double& t,
                   DVec3& point, DVec3& normal) {
    DVec3 n = Cross(b - a, c - a);
    const double nl = Length(n);
    // Written as a negation so that a NaN length also counts as degenerate.
    const bool degenerate = !(nl > 1e-18);
    if (!degenerate) n = n * (1.0 / nl);
    if (!degenerate) {
        const double dist0 = Dot(o - a, n);
        const double dn = Dot(d, n);
        if (!backfaces && (dist0 < 0 || dn >= 0)) return false;
        // ns points to the side where the start lies, so the plane contact below is the same for
        // both sides.
        const DVec3 ns = dist0 >= 0 ? n : -n;
        const double ds = std::abs(dist0);
        const double dns = Dot(d, ns);
        if (dns < 0 && ds >= r) {
            // The sphere meets the plane when its centre is r away from it. From 5 units with r =
            // 1, a straight path takes 4, and one approaching at half speed (dns = -0.5) takes 8.
            const double tf = (ds - r) / -dns;
            if (tf > maxT) return false;  // the plane is out of reach, so is everything on it
            const DVec3 p = o + d * tf - ns * r;
            if (InsideTriangle(p, a, b, c)) {
                t = tf;
                point = p;
                normal = ns;
                return true;
            }
        }
        // A ray has no thickness and cannot touch an edge without meeting the face, so it ends
        // here. A sphere that missed the face can still catch an edge.
        if (r <= 0) return false;
    } else if (r <= 0 || !backfaces) {
        return false;
    }
    double best = kInf;
    DVec3 e0, e1;
    const DVec3 edges[3][2] = {{a, b}, {b, c}, {c, a}};
    for (const auto& e : edges) {
        double te;
        if (RayCapsule(o, d, e[0], e[1], r, maxT, te) && te < best) {
            best = te;
            e0 = e[0];
            e1 = e[1];
        }
    }
    if (best == kInf) return false;
    const DVec3 centre = o + d * best;
    t = best;
    point = ClosestOnSegment(centre, e0, e1);
    normal = Normalized(centre - point);
    return true;
}

// Sweep (or ray) against a box centred at the origin of its frame; the start is known not to
// touch it (Ericson 5.5.7 for the rounded edges and corners).
bool SweepBox(DVec3 o, DVec3 d, DVec3 h, double maxT, double r, double& t, DVec3& point, DVec3& normal) {
    // Clips the path against the three pairs of planes of the box grown by r. tmin is the latest
    // entry and tmax the earliest exit; once they cross, the path misses. enterAxis stays -1 when
    // the start is already inside the grown box.
    double tmin = 0, tmax = maxT;
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        const double e = h[i] + r;
        if (std::abs(d[i]) < 1e-15) {
            if (o[i] < -e || o[i] > e) return false;
            continue;
        }
        double t1 = (-e - o[i]) / d[i], t2 = (e - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) {
            tmin = t1;
            enterAxis = i;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    const DVec3 p = o + d * tmin;
    if (r <= 0) {
        if (enterAxis < 0) return false;  // starts inside
        t = tmin;
        point = p;
        normal = DVec3{};
        normal[enterAxis] = d[enterAxis] > 0 ? -1.0 : 1.0;
        return true;
    }
    // Bits for the axes on which p is beyond the low side (u) or the high side (v) of the original
    // box. One bit means p is over a face, two over an edge, three over a corner. The grown box
    // has sharp corners, so the last two need a test against the rounding.
    int u = 0, v = 0;
    for (int i = 0; i < 3; ++i) {
        if (p[i] < -h[i]) u |= 1 << i;
        if (p[i] > h[i]) v |= 1 << i;
    }
    const int m = u | v;
    const int bits = std::popcount(static_cast<unsigned>(m));
    auto corner = [&](int mask) {
        return DVec3{(mask & 1) ? h.x : -h.x, (mask & 2) ? h.y : -h.y, (mask & 4) ? h.z : -h.z};
    };
    if (bits <= 1) {
        // Normally one bit is set and names the face. If rounding leaves none, the entry axis is
        // used, or axis 0, so that the index stays valid.
        const int i = bits == 1 ? std::countr_zero(static_cast<unsigned>(m)) : std::max(enterAxis, 0);
        normal = DVec3{};
        normal[i] = p[i] > 0 ? 1.0 : -1.0;
        t = tmin;
        point = p - normal * r;
        return true;
    }
    double best = kInf;
    DVec3 e0, e1;
    auto tryEdge = [&](DVec3 a, DVec3 b) {
        double te;
        if (RayCapsule(o, d, a, b, r, maxT, te) && te < best) {
            best = te;
            e0 = a;
            e1 = b;
        }
    };
    if (bits == 2) {
        // k is the one axis on which p is within the box, and the edge runs along it. A set bit in
        // v picks the high side, a clear one the low side: v = 3 gives k = 2 and the edge from
        // (h.x, h.y, -h.z) to (h.x, h.y, h.z).
        const int k = std::countr_zero(static_cast<unsigned>(~m & 7));
        tryEdge(corner(v & ~(1 << k)), corner(v | (1 << k)));
    } else {
        // Flipping one bit at a time gives the three edges that meet at the nearest corner.
        for (int i = 0; i < 3; ++i) tryEdge(corner(v), corner(v ^ (1 << i)));
    }
    // The path crossed a sharp corner of the grown box but passed outside its rounding. With r =
    // 1, that corner lies about 1.41 from an edge and 1.73 from a corner of the box.
    if (best == kInf) return false;
    const DVec3 centre = o + d * best;
    t = best;
    point = ClosestOnSegment(centre, e0, e1);
    normal = Normalized(centre - point);
    return true;
}

// Hands Bullet's triangle callback on to a callable, with the corners widened to doubles. The part
// id is dropped, so an index names a triangle only within one mesh part.
template <class F>
class TriangleVisitor final : public btTriangleCallback {
public:
    explicit TriangleVisitor(F fn) : f(std::move(fn)) {}
    void processTriangle(btVector3* tri, int, int triangleIndex) override {
        f(FromBt(tri[0]), FromBt(tri[1]), FromBt(tri[2]), triangleIndex);
    }

private:
    F f;
};

// Asks the mesh's tree for triangles near a cube around the sphere. Some may lie outside the
// sphere itself, so callers must still measure.
template <class F>
void ForTrianglesNear(const btBvhTriangleMeshShape* mesh, DVec3 centre, double radius, F f) {
    TriangleVisitor<F> visitor(std::move(f));
    const DVec3 ext{radius, radius, radius};
    mesh->processAllTriangles(&visitor, ToBt(centre - ext), ToBt(centre + ext));
}

bool MeshDistance(const btBvhTriangleMeshShape* mesh, DVec3 c, double radius, double& distance) {
    double best = kInf;
    ForTrianglesNear(mesh, c, radius, [&](DVec3 a, DVec3 b, DVec3 cc, int) {
        const DVec3 q = ClosestOnTriangle(c, a, b, cc);
        best = std::min(best, Length(c - q));
    });
    // With no triangle near, best is still infinite and fails here; `distance` is then left as it
    // was.
    if (!(best <= radius)) return false;
    distance = best;
    return true;
}

bool SweepMesh(const btBvhTriangleMeshShape* mesh, DVec3 o, DVec3 d, double maxT, double r, bool backfaces,
               double& t, DVec3& point, DVec3& normal, int& triangle) {
    double best = kInf;
    int bestTri = -1;
    auto visit = [&](DVec3 a, DVec3 b, DVec3 c, int index) {
        double tt;
        DVec3 p, n;
        // Limiting the range to the best time so far rejects later triangles early, yet still lets
        // equal times through for the tie rule below.
        if (!SweepTriangle(a, b, c, o, d, std::min(maxT, best), r, backfaces, tt, p, n)) return;
        // Equal times go to the lower index, so a hit on a shared edge does not depend on the
        // order in which the tree is walked.
        if (tt < best || (tt == best && index < bestTri)) {
            best = tt;
            bestTri = index;
            point = p;
            normal = n;
        }
    };
    // The visitor stores a copy of the lambda, but its captures are references, so the results
    // still arrive in the locals here.
    TriangleVisitor<decltype(visit)> visitor(visit);
    auto* bvh = const_cast<btBvhTriangleMeshShape*>(mesh);  // the traversals do not modify the shape
    const DVec3 to = o + d * maxT;
    if (r > 0) {
        const btVector3 ext(static_cast<btScalar>(r), static_cast<btScalar>(r), static_cast<btScalar>(r));
        bvh->performConvexcast(&visitor, ToBt(o), ToBt(to), -ext, ext);
    } else {
        bvh->performRaycast(&visitor, ToBt(o), ToBt(to));
    }
    if (bestTri < 0) return false;
    t = best;
    triangle = bestTri;
    return true;
}

DVec3 D(const float* v) { return {v[0], v[1], v[2]}; }

// Triangle i of a small mesh: its first corner and unit normal (zero when degenerate), and
// the other two corners, read apart so that a plane test can skip them.
DVec3 Corner(const QueryShape& s, int i, int k) { return D(s.vertices + 3 * s.triangles[3 * i + k]); }
// Each triangle has 8 floats in `planes`: normal (0 to 2), plane offset (3), then centre (4 to 6)
// and radius (7) of its bounding sphere. Triangle 2 starts at float 16.
DVec3 NormalOf(const QueryShape& s, int i) { return D(s.planes + 8 * i); }
// Signed distance of p from the plane of triangle i.
double PlaneDistance(const QueryShape& s, int i, DVec3 p) {
    const float* f = s.planes + 8 * i;
    return p.x * f[0] + p.y * f[1] + p.z * f[2] - f[3];
}
// A segment o + d t, t in [0, len], in floats for the cheap rejections.
struct FloatPath {
    float o[3], d[3], len, r;
    // The radius is enlarged a little so that float rounding tends to keep a triangle for the
    // exact test instead of dropping a real hit. The length is capped at 1e30 because a larger
    // double might not fit in a float.
    FloatPath(DVec3 origin, DVec3 dir, double length, double radius)
        : o{static_cast<float>(origin.x), static_cast<float>(origin.y), static_cast<float>(origin.z)},
          d{static_cast<float>(dir.x), static_cast<float>(dir.y), static_cast<float>(dir.z)},
          len(static_cast<float>(std::min(length, 1e30))),
          r(static_cast<float>(radius) * 1.0001f + 1e-5f) {}
};

// Whether the path passes farther than its radius from triangle i's bounding sphere.
inline bool PassesBy(const QueryShape& s, int i, const FloatPath& p) {
    // Finds the point of the path nearest to the sphere's centre and compares squared distances.
    // With a zero direction t is 0, which makes it a plain point test; TrianglesDistance uses it
    // that way.
    const float* f = s.planes + 8 * i + 4;
    const float vx = f[0] - p.o[0], vy = f[1] - p.o[1], vz = f[2] - p.o[2];
    const float t = std::clamp(vx * p.d[0] + vy * p.d[1] + vz * p.d[2], 0.0f, p.len);
    const float wx = vx - p.d[0] * t, wy = vy - p.d[1] * t, wz = vz - p.d[2] * t;
    const float limit = f[3] + p.r;
    return wx * wx + wy * wy + wz * wz > limit * limit;
}

// Small meshes, triangle by triangle, with cheap rejections by plane first.
bool TrianglesDistance(const QueryShape& s, DVec3 c, double radius, double& distance) {
    double best = kInf;
    const FloatPath path(c, DVec3{}, 0, radius);
    for (int i = 0; i < s.triangleCount; ++i) {
        if (PassesBy(s, i, path)) continue;
        const double plane = std::abs(PlaneDistance(s, i, c));
        // The distance to the plane is never more than that to the triangle, so a plane farther
        // than the radius or the best distance rules the triangle out without reading all its
        // corners.
        if (plane > radius || plane >= best) continue;
        const DVec3 q = ClosestOnTriangle(c, Corner(s, i, 0), Corner(s, i, 1), Corner(s, i, 2));
        best = std::min(best, Length(c - q));
    }
    if (!(best <= radius)) return false;
    distance = best;
    return true;
}

// 0: no hit, 1: hit, 2: the sphere touches the mesh at the start.
int SweepTriangles(const QueryShape& s, DVec3 o, DVec3 d, double maxT, double r, bool backfaces, double& t,
                   DVec3& point, DVec3& normal, int& triangle) {
    // Must not exceed kSmallMeshTriangles, the size of the array below.
    const int count = s.triangleCount;
    // First the faces (cheap), then the edges of the triangles whose plane is reached before
    // the best face hit: nothing on a plane is touched before the plane is.
    double planeTime[kSmallMeshTriangles];
    double best = kInf;
    int bestTri = -1;
    const FloatPath path(o, d, maxT, r);
    for (int i = 0; i < count; ++i) {
        // Infinity drops the triangle from the edge pass, -1 marks it as settled by a face hit,
        // and other values are the time from which its edges can be reached.
        planeTime[i] = kInf;
        if (PassesBy(s, i, path)) continue;
        const DVec3 n = NormalOf(s, i);
        if (Dot(n, n) == 0) {  // degenerate: only its edges, and only when hit from both sides
            if (r > 0) {
                const DVec3 q = ClosestOnTriangle(o, Corner(s, i, 0), Corner(s, i, 1), Corner(s, i, 2));
                if (Dot(o - q, o - q) <= r * r) return 2;
            }
            if (backfaces && r > 0) planeTime[i] = 0;
            continue;
        }
        const double dist0 = PlaneDistance(s, i, o);
        const double ds = std::abs(dist0);
        // This comes before the test for back faces, so a sphere that starts touching a triangle
        // is reported whichever side it is on. It also overrides face hits already found.
        if (ds <= r && r > 0) {
            const DVec3 q = ClosestOnTriangle(o, Corner(s, i, 0), Corner(s, i, 1), Corner(s, i, 2));
            if (Dot(o - q, o - q) <= r * r) return 2;
        }
        const double dn = Dot(d, n);
        if (!backfaces && (dist0 < 0 || dn >= 0)) continue;
        const double dns = dist0 >= 0 ? dn : -dn;
        if (ds < r) {  // within reach of the plane already, but not of the triangle: its edges
            planeTime[i] = 0;
            continue;
        }
        if (dns >= 0) continue;
        const double tf = (ds - r) / -dns;
        if (tf > maxT) continue;
        planeTime[i] = tf;
        const DVec3 ns = dist0 >= 0 ? n : -n;
        const DVec3 p = o + d * tf - ns * r;
        if (InsideTriangle(p, Corner(s, i, 0), Corner(s, i, 1), Corner(s, i, 2))) {
            // The face is touched the moment its plane is reached, so none of this triangle's
            // edges can be hit sooner.
            planeTime[i] = -1;  // settled
            if (tf < best) {
                best = tf;
                bestTri = i;
                point = p;
                normal = ns;
            }
        }
    }
    if (r > 0) {
        for (int i = 0; i < count; ++i) {
            // Infinite times are also skipped here, since `best` is at most infinity.
            if (planeTime[i] < 0 || planeTime[i] >= best) continue;
            const DVec3 a = Corner(s, i, 0), b = Corner(s, i, 1), c = Corner(s, i, 2);
            // While the sphere can touch the plane, its centre's foot on the plane moves from p by
            // at most `slack`; an edge is reached only if the triangle lies within r + slack of p.
            const DVec3 n = NormalOf(s, i);
            const double reach = std::min(maxT, best);
            const double dist0 = PlaneDistance(s, i, o);
            const DVec3 ns = dist0 >= 0 ? n : -n;
            const double dns = Dot(d, ns);
            const double tf = planeTime[i];
            // p is the foot of the centre on the plane at time tf: r below the centre when the
            // sphere just arrives, or the smaller starting distance when it was within reach from
            // the start.
            const DVec3 p = o + d * tf - ns * (std::abs(dist0) >= r ? r : std::abs(dist0));
            // The motion along the plane. A degenerate triangle has a zero normal, so drift is the
            // whole motion and p the start; the limit then covers the full path.
            const DVec3 drift = d - ns * dns;
            // Crossing from one side of the plane to the other takes the centre 2r of depth: with
            // r = 1 and dns = -0.5 that is 4. A sphere starting closer needs less, so the limit is
            // at worst too generous. Moving parallel or away, the remaining path is used.
            const double span = dns < 0 ? std::min(reach - tf, (2 * r) / -dns) : reach - tf;
            const double limit = r + std::sqrt(Dot(drift, drift)) * std::max(span, 0.0);
            const DVec3 q = ClosestOnTriangle(p, a, b, c);
            if (Dot(p - q, p - q) > limit * limit) continue;
            const DVec3 edges[3][2] = {{a, b}, {b, c}, {c, a}};
            for (const auto& e : edges) {
                double te;
                if (RayCapsule(o, d, e[0], e[1], r, std::min(maxT, best), te) && te < best) {
                    const DVec3 centre = o + d * te;
                    best = te;
                    bestTri = i;
                    point = ClosestOnSegment(centre, e[0], e[1]);
                    normal = Normalized(centre - point);
                }
            }
        }
    }
    if (bestTri < 0) return 0;
    t = best;
    triangle = bestTri;
    return 1;
}

}  // namespace

bool Sweep(const QueryShape& s, DVec3 origin, DVec3 dir, double maxDistance, double radius, bool backfaces,
           QueryHit& out) {
    const bool ray = radius <= 0;
    out = QueryHit{};
    double t = 0;
    DVec3 point, normal;
    // Each case returns its own hit or miss; leaving the switch by `break` means the sphere
    // touched the shape at the start, which is filled in at the end. On a miss `out` keeps its
    // default values.
    switch (s.kind) {
        case QueryShape::Kind::Sphere: {
            const double dist = Length(origin - s.position);
            // A ray that starts inside a solid shape misses it, while a sphere that starts in
            // contact, even just touching, is an overlap.
            if (ray ? dist < s.radius : dist <= s.radius + radius) {
                if (ray) return false;
                out.initialOverlap = true;
                break;
            }
            // The centre stops where it is both radii away. With radii 1 and 0.5 and a start 10
            // from the centre, a head-on path gives t = 8.5, and the point is then placed at
            // radius 1, on the shape's surface.
            if (!RaySphere(origin, dir, s.position, s.radius + radius, maxDistance, t)) return false;
            const DVec3 n = Normalized(origin + dir * t - s.position);
            out.distance = t;
            out.normal = n;
            out.point = s.position + n * s.radius;
            return true;
        }
        case QueryShape::Kind::Capsule: {
            // a and b are the centres of the round ends, not the tips; each tip is a further
            // s.radius out.
            const DVec3 a = s.position - s.axes[s.axis] * s.halfSegment;
            const DVec3 b = s.position + s.axes[s.axis] * s.halfSegment;
            const double dist = Length(origin - ClosestOnSegment(origin, a, b));
            if (ray ? dist < s.radius : dist <= s.radius + radius) {
                if (ray) return false;
                out.initialOverlap = true;
                break;
            }
            if (!RayCapsule(origin, dir, a, b, s.radius + radius, maxDistance, t)) return false;
            const DVec3 centre = origin + dir * t;
            const DVec3 q = ClosestOnSegment(centre, a, b);
            const DVec3 n = Normalized(centre - q);
            out.distance = t;
            out.normal = n;
            out.point = q + n * s.radius;
            return true;
        }
        case QueryShape::Kind::Box: {
            const DVec3 o = ToLocal(s, origin), d = DirToLocal(s, dir);
            const DVec3& h = s.halfExtents;
            const DVec3 q{std::clamp(o.x, -h.x, h.x), std::clamp(o.y, -h.y, h.y), std::clamp(o.z, -h.z, h.z)};
            const double dist = Length(o - q);
            // A ray needs its own test, because dist is 0 both inside the box and on its surface.
            // Only a start strictly inside is rejected.
            if (ray ? (std::abs(o.x) < h.x && std::abs(o.y) < h.y && std::abs(o.z) < h.z) : dist <= radius) {
                if (ray) return false;
                out.initialOverlap = true;
                break;
            }
            if (!SweepBox(o, d, h, maxDistance, radius, t, point, normal)) return false;
            out.distance = t;
            out.point = ToWorld(s, point);
            out.normal = DirToWorld(s, normal);
            return true;
        }
        case QueryShape::Kind::Mesh: {
            if (!s.mesh && !s.triangles) return false;
            const DVec3 o = ToLocal(s, origin), d = DirToLocal(s, dir);
            const DVec3 e = o + d * maxDistance;
            for (int i = 0; i < 3; ++i)  // the swept bounds must meet the mesh's bounds
                if (std::min(o[i], e[i]) - radius > s.localMax[i] || std::max(o[i], e[i]) + radius < s.localMin[i])
                    return false;
            int triangle = -1;
            int result;
            // Small meshes check for contact at the start during the sweep itself; the others need
            // a separate search of the tree first. The true or false of SweepMesh becomes 1 or 0,
            // matching the codes of SweepTriangles.
            if (s.triangles) {
                result = SweepTriangles(s, o, d, maxDistance, radius, backfaces, t, point, normal, triangle);
            } else {
                double dist;
                if (!ray && MeshDistance(s.mesh, o, radius, dist)) result = 2;
                else result = SweepMesh(s.mesh, o, d, maxDistance, radius, backfaces, t, point, normal, triangle);
            }
            if (result == 2) {
                out.initialOverlap = true;
                break;
            }
            if (result == 0) return false;
            out.distance = t;
            out.point = ToWorld(s, point);
            out.normal = DirToWorld(s, normal);
            out.triangle = triangle;
            return true;
        }
    }
    // Started touching: the convention of sweeps that begin inside.
    out.distance = 0;
    out.point = DVec3{};
    out.normal = -dir;
    return true;
}

// Tells whether a sphere reaches the shape and how far its centre is from it; `distance` is
// written only on success. A centre inside a sphere, capsule or box gives 0, but a mesh is only
// its surface: a centre deep within a closed mesh counts as apart from it.
bool Overlap(const QueryShape& s, DVec3 c, double radius, double& distance) {
    double d = 0;
    switch (s.kind) {
        case QueryShape::Kind::Sphere:
            d = Length(c - s.position) - s.radius;
            break;
        case QueryShape::Kind::Capsule: {
            const DVec3 a = s.position - s.axes[s.axis] * s.halfSegment;
            const DVec3 b = s.position + s.axes[s.axis] * s.halfSegment;
            d = Length(c - ClosestOnSegment(c, a, b)) - s.radius;
            break;
        }
        case QueryShape::Kind::Box: {
            const DVec3 o = ToLocal(s, c);
            const DVec3& h = s.halfExtents;
            const DVec3 q{std::clamp(o.x, -h.x, h.x), std::clamp(o.y, -h.y, h.y), std::clamp(o.z, -h.z, h.z)};
            d = Length(o - q);
            break;
        }
        case QueryShape::Kind::Mesh:
            if (s.triangles) {
                const DVec3 o = ToLocal(s, c);
                for (int i = 0; i < 3; ++i)
                    if (o[i] - radius > s.localMax[i] || o[i] + radius < s.localMin[i]) return false;
                return TrianglesDistance(s, o, radius, distance);
            }
            return s.mesh && MeshDistance(s.mesh, ToLocal(s, c), radius, distance);
    }
    // For spheres and capsules d is negative when the centre is inside, which passes this test and
    // is then raised to 0. A centre 3 from a sphere of radius 2 gives d = 1 and needs a radius of
    // at least 1.
    if (!(d <= radius)) return false;
    distance = std::max(d, 0.0);
    return true;
}

}  // namespace engine::detail
