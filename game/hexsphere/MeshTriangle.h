#pragma once
// One triangle of the subdivided icosahedron: its corner positions, the positions of its three
// entries in the planet's index list, and a number unique over the program run.

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <array>

class MeshTriangle {
public:
    // Next triangle number; counts up from 0 over the program run.
    static inline int ID = 0;

    std::array<engine::Vector3, 3> Vertices;
    std::array<int, 3> Indices;
    int Id;

    MeshTriangle(engine::Vector3 p, engine::Vector3 q, engine::Vector3 r, int i0, int i1, int i2);

    // The centre of the inscribed circle: the corners weighted by the lengths of the opposite sides.
    engine::Vector3 GetIncenter() const;

    // Debug lines in the world for `duration` seconds: the normal from the incentre (a tenth of
    // the way out from the origin), and the three edges.
    void DrawNormal(float duration, engine::Color color) const;
    void DrawTriangle(float duration, engine::Color color) const;

    // Width of the debug lines.
    static constexpr float DEBUG_LINE_WIDTH = 0.01f;
};
