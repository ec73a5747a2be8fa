#pragma once
// Vertex, triangle and UV lists of a tile's mesh: the flat polygon a tile is made with, and the
// prism its first extrusion turns it into, with the fixed UV layouts of the prism.

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <vector>

struct TileMeshData {
    std::vector<engine::Vector3> vertices;
    std::vector<int> triangles;
    std::vector<engine::Vector2> uvs;

    // The flat tile from its corners in the tile's own space (up is +y): the corners sorted
    // clockwise around the origin, UVs on a circle (reversed), and a triangle fan from corner 0.
    static TileMeshData Flat(std::vector<engine::Vector3> corners);

    // The prism of a first extrusion, from the sorted flat corners and the same corners raised:
    // the raised corners first (vertices 0..n-1), then for each edge (i, i+1), closing with
    // (n-1, 0), its four wall vertices bottom i, bottom j, top i, top j. The top triangles replace
    // the first entries of `oldTriangles`; the two triangles of each wall follow. The UVs are the
    // hexagon or pentagon layout.
    static TileMeshData Prism(const std::vector<engine::Vector3>& bottom, const std::vector<engine::Vector3>& top,
                              std::vector<int> oldTriangles, bool isHexagon);

    // The indices of a prism's top vertices: the top face and the upper pair of every wall.
    static std::vector<int> PrismTopVertices(bool isHexagon);

    static const std::vector<engine::Vector2>& HexagonUVs();
    static const std::vector<engine::Vector2>& PentagonUVs();
};
