#pragma once
// Low-poly shapes for the kit, appended to a flat-shaded, vertex-coloured mesh. Every shape is
// convex and placed by a centre (or base), a size and an optional rotation; its faces point
// outward. A small seeded generator gives shapes their irregular look, the same for the same seed.

#include "Model.h"

#include <cstdint>

namespace content {

// A deterministic generator for the shapes' jitter (xorshift32).
class Jitter {
public:
    explicit Jitter(std::uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    // Uniform in [lo, hi).
    float Range(float lo, float hi);

private:
    std::uint32_t state;
};

class MeshBuilder {
public:
    explicit MeshBuilder(MeshData& target) : mesh(target) {}

    // One triangle, its normal from its winding (counter-clockwise seen from the front).
    void Triangle(Vector3 a, Vector3 b, Vector3 c, Color color);
    // A convex polygon (fan), turned to face away from `inside`.
    void Polygon(const std::vector<Vector3>& corners, Vector3 inside, Color color);

    void Box(Vector3 center, Vector3 size, Color color, Quaternion rotation = Quaternion::Identity());
    // A prism of `sides` around the y axis (after rotation), from its base centre up `height`;
    // `topRadius` may differ from `radius` (a frustum), 0 gives a cone.
    void Prism(Vector3 base, float radius, float topRadius, float height, int sides, Color color,
               Quaternion rotation = Quaternion::Identity(), Color top = Color(-1, -1, -1, -1));
    // A rough ball: an icosahedron with each corner pushed in or out by up to `roughness`.
    void Rock(Vector3 center, Vector3 radii, float roughness, Color color, Jitter& jitter);
    // A pointed crystal: a prism of `sides` with a pyramid on top, around the y axis (after rotation).
    void Crystal(Vector3 base, float radius, float height, int sides, Color color,
                 Quaternion rotation = Quaternion::Identity());
    // A thin flat quad facing +z (flags, sails, signs), both sides.
    void Panel(Vector3 center, Vector2 size, Color color, Quaternion rotation = Quaternion::Identity());

private:
    void ConvexHullFaces(const std::vector<Vector3>& points, const std::vector<int>& triangles, Vector3 inside, Color color);

    MeshData& mesh;
};

// Colour from 0-255 components.
Color Rgb(int r, int g, int b);
// A colour made lighter (amount > 0) or darker (amount < 0).
Color Shade(Color color, float amount);

}  // namespace content
