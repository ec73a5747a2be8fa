/*
 * Appends flat-shaded solids to the caller's mesh, each shape built from polygons that end up as
 * triangles with their own three corners. The shapes compute corners in world placement and hand
 * them to Polygon with a point inside the solid; Polygon picks the winding from that point and
 * Triangle derives the normal from the winding. Corner lists therefore have to run round the
 * outline, but either direction will do. Rock also draws from a caller-owned Jitter, so the order
 * of calls that share one decides how each rock looks.
 */
#include "MeshBuilder.h"

#include <cmath>

namespace content {

namespace {
constexpr float PI = 3.14159265358979f;
}

float Jitter::Range(float lo, float hi) {
    // Each call advances the state once. A zero state would stay zero through these shifts, which
    // is why the constructor replaces a zero seed.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The top 24 bits fit a float exactly, so dividing by 2^24 gives a fraction below 1. With
    // Range(-1, 1), a shifted state of 8388608 gives 0.5 and so returns 0.
    return lo + (hi - lo) * static_cast<float>(state >> 8) / 16777216.0f;
}

Color Rgb(int r, int g, int b) { return Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }

Color Shade(Color color, float amount) {
    auto f = [amount](float c) {
        const float v = amount >= 0 ? c + (1 - c) * amount : c * (1 + amount);
        return v < 0 ? 0.0f : v > 1 ? 1.0f : v;
    };
    return Color(f(color.r), f(color.g), f(color.b), color.a);
}

void MeshBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c, Color color) {
    const Vector3 n = Vector3::Cross(b - a, c - a).Normalized();
    for (const Vector3& p : {a, b, c}) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(n);
        mesh.colors.push_back(color);
    }
    // Texture coordinates are all or nothing: a mesh that already has them gets three zero pairs
    // to stay at one per position, and one without them stays without.
    if (!mesh.uvs.empty()) mesh.uvs.insert(mesh.uvs.end(), 3, Vector2{0, 0});
}

void MeshBuilder::Polygon(const std::vector<Vector3>& corners, Vector3 inside, Color color) {
    if (corners.size() < 3) return;
    const Vector3 n = Vector3::Cross(corners[1] - corners[0], corners[2] - corners[0]);
    // A negative dot product means the normal of the first three corners points toward the inside,
    // so the fan is wound the other way. Those three corners must not lie on one line, or the test
    // has no direction to judge.
    const bool flip = Vector3::Dot(n, corners[0] - inside) < 0;
    // The fan starts at corner 0, so five corners give three triangles.
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
        if (flip)
            Triangle(corners[0], corners[i + 1], corners[i], color);
        else
            Triangle(corners[0], corners[i], corners[i + 1], color);
    }
}

void MeshBuilder::ConvexHullFaces(const std::vector<Vector3>& points, const std::vector<int>& triangles, Vector3 inside,
                                  Color color) {
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
        Polygon({points[triangles[i]], points[triangles[i + 1]], points[triangles[i + 2]]}, inside, color);
}

void MeshBuilder::Box(Vector3 center, Vector3 size, Color color, Quaternion rotation) {
    const Vector3 h = size * 0.5f;
    std::vector<Vector3> c;
    // Bit 0 of the index picks the x side, bit 1 the y side and bit 2 the z side; corner 5 is +x,
    // -y, +z.
    for (int i = 0; i < 8; ++i)
        c.push_back(center + rotation * Vector3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
    // Each row walks round its quad, since a zigzag order would make the fan overlap itself. Row 2
    // is the -y side and row 3 the +y side before rotation, which the shading below relies on.
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (int f = 0; f < 6; ++f) {
        // Top faces a little lighter, bottoms darker: reads as light from above without a light.
        const Color shade = f == 3 ? Shade(color, 0.08f) : f == 2 ? Shade(color, -0.15f) : color;
        Polygon({c[faces[f][0]], c[faces[f][1]], c[faces[f][2]], c[faces[f][3]]}, center, shade);
    }
}

void MeshBuilder::Prism(Vector3 base, float radius, float topRadius, float height, int sides, Color color,
                        Quaternion rotation, Color top) {
    if (sides < 3) sides = 3;
    // A negative red marks the default argument, meaning that the cap takes a lighter tone of the
    // side colour.
    const Color topColor = top.r < 0 ? Shade(color, 0.08f) : top;
    std::vector<Vector3> bottom, upper;
    for (int i = 0; i < sides; ++i) {
        const float a = 2 * PI * static_cast<float>(i) / static_cast<float>(sides);
        bottom.push_back(base + rotation * Vector3{radius * std::cos(a), 0, radius * std::sin(a)});
        upper.push_back(base + rotation * Vector3{topRadius * std::cos(a), height, topRadius * std::sin(a)});
    }
    // Halfway up the axis lies strictly between the two caps, so one point can orient the sides
    // and both ends.
    const Vector3 inside = base + rotation * Vector3{0, height * 0.5f, 0};
    const Vector3 apex = base + rotation * Vector3{0, height, 0};
    for (int i = 0; i < sides; ++i) {
        const int j = (i + 1) % sides;
        // With no top radius the upper corners all meet at one point, so the sides become
        // triangles to the apex and the top cap is left out.
        if (topRadius > 0)
            Polygon({bottom[i], bottom[j], upper[j], upper[i]}, inside, color);
        else
            Polygon({bottom[i], bottom[j], apex}, inside, color);
    }
    Polygon(bottom, inside, Shade(color, -0.15f));
    if (topRadius > 0) Polygon(upper, inside, topColor);
}

void MeshBuilder::Rock(Vector3 center, Vector3 radii, float roughness, Color color, Jitter& jitter) {
    // These satisfy a² + b² = 1, so the icosahedron's corners start at distance 1 and radii gives
    // the real half sizes.
    const float a = 0.8506508f, b = 0.5257311f;
    std::vector<Vector3> p = {{0, a, b},  {0, a, -b},  {a, b, 0},  {-a, b, 0},  {-b, 0, a},  {b, 0, a},
                              {-b, 0, -a}, {b, 0, -a}, {a, -b, 0}, {-a, -b, 0}, {0, -a, b}, {0, -a, -b}};
    const std::vector<int> faces = {4, 0, 5, 4, 3, 0, 3, 1, 0, 0, 1, 2, 0, 2, 5, 2, 8, 5, 2, 7, 8, 1, 7, 2, 1, 6, 7, 6, 11, 7,
                                    11, 8, 7, 11, 10, 8, 11, 9, 10, 9, 4, 10, 4, 5, 10, 10, 5, 8, 3, 4, 9, 3, 9, 6, 3, 6, 1, 11, 6, 9};
    for (Vector3& v : p) {
        // One factor for all three axes moves the corner along its line from the centre; roughness
        // 0.2 gives 0.8 to 1.2. Corners are moved before the faces are built, so neighbouring
        // faces still share them and no gaps open.
        const float k = 1 + jitter.Range(-roughness, roughness);
        v = center + Vector3{v.x * radii.x * k, v.y * radii.y * k, v.z * radii.z * k};
    }
    for (std::size_t i = 0; i < faces.size(); i += 3) {
        const float lift = jitter.Range(-0.06f, 0.06f);
        Polygon({p[faces[i]], p[faces[i + 1]], p[faces[i + 2]]}, center, Shade(color, lift));
    }
}

void MeshBuilder::Crystal(Vector3 base, float radius, float height, int sides, Color color, Quaternion rotation) {
    // The widening body takes 70 percent of the height and the point the rest: height 1 gives 0.7
    // and 0.3.
    const float body = height * 0.7f;
    Prism(base, radius * 0.8f, radius, body, sides, color, rotation);
    std::vector<Vector3> ring;
    for (int i = 0; i < sides; ++i) {
        const float a = 2 * PI * static_cast<float>(i) / static_cast<float>(sides);
        // Same angles and radius as the top ring in Prism, so the pyramid's edge meets the body's.
        ring.push_back(base + rotation * Vector3{radius * std::cos(a), body, radius * std::sin(a)});
    }
    const Vector3 apex = base + rotation * Vector3{0, height, 0};
    const Vector3 inside = base + rotation * Vector3{0, body, 0};
    for (int i = 0; i < sides; ++i) Polygon({ring[i], ring[(i + 1) % sides], apex}, inside, Shade(color, 0.2f));
}

void MeshBuilder::Panel(Vector3 center, Vector2 size, Color color, Quaternion rotation) {
    const Vector3 x = rotation * Vector3{size.x * 0.5f, 0, 0};
    const Vector3 y = rotation * Vector3{0, size.y * 0.5f, 0};
    // Only the side this offset lies on matters: the same four corners are oriented once away from
    // a point behind and once away from a point in front. Both faces share one plane, so the panel
    // has no thickness.
    const Vector3 n = rotation * Vector3{0, 0, 0.01f};
    const Vector3 c0 = center - x - y, c1 = center + x - y, c2 = center + x + y, c3 = center - x + y;
    Polygon({c0, c1, c2, c3}, center - n, color);
    Polygon({c0, c1, c2, c3}, center + n, Shade(color, -0.1f));
}

}  // namespace content
