#pragma once
// Triangle geometry: vertex positions with optional normals, UVs and colours (one per vertex),
// and index lists of triangles per sub-mesh (one sub-mesh per material of the renderer).
// Triangles wind clockwise seen from their front, as everywhere in the engine (left-handed), so a
// face's normal is Cross(b - a, c - a).
//
// Assignments that would leave the mesh inconsistent are refused with an error and change
// nothing: vertex attributes of another count than the vertices, triangle lists whose length is
// not a multiple of 3 or that index missing vertices, vertices fewer than the triangles use.
// Meshes are engine objects (assets) that filters refer to by weak handles; Version() moves on
// with every change, so that the drawing code knows when to upload again.

#include "engine/core/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Mesh : public Object {
public:
    explicit Mesh(std::string meshName = {});
    // A copy of the geometry and name (a mesh instance).
    Mesh(const Mesh& source);
    Mesh& operator=(const Mesh&) = delete;

    const std::vector<Vector3>& Vertices() const { return vertices; }
    // A count other than before resizes the present attributes (new entries zero).
    bool SetVertices(std::vector<Vector3> value);
    int VertexCount() const { return static_cast<int>(vertices.size()); }
    const std::vector<Vector3>& Normals() const { return normals; }
    bool SetNormals(std::vector<Vector3> value);
    const std::vector<Vector2>& UV() const { return uv; }
    bool SetUV(std::vector<Vector2> value);
    const std::vector<Color>& Colors() const { return colors; }
    bool SetColors(std::vector<Color> value);

    // Every sub-mesh's triangles, in sub-mesh order.
    std::vector<int> Triangles() const;
    // Replaces one sub-mesh's triangles (and, with calculateBounds, recalculates the bounds).
    bool SetTriangles(std::vector<int> triangles, int submesh = 0, bool calculateBounds = true);
    // Empty for a sub-mesh out of range.
    const std::vector<int>& GetTriangles(int submesh) const;
    int SubMeshCount() const { return static_cast<int>(submeshes.size()); }
    // Added sub-meshes are empty; removed ones take their triangles with them.
    void SetSubMeshCount(int count);

    // Axis-aligned box around the vertices, in the mesh's own space.
    const Bounds& bounds() const { return box; }
    void SetBounds(const Bounds& value);
    void RecalculateBounds();
    // Per vertex, the normalised sum of the face normals of the triangles that use it, weighted by
    // their area; a vertex no triangle (of non-zero area) uses gets the zero vector. Vertices are
    // not merged by position, so split vertices keep split normals.
    void RecalculateNormals();

    // Removes vertices, attributes and triangles (keeping one empty sub-mesh).
    void Clear();

    std::uint32_t Version() const { return version; }

private:
    template <class T>
    bool SetAttribute(std::vector<T>& target, std::vector<T> value, const char* what);

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<std::vector<int>> submeshes{1};
    Bounds box;
    std::uint32_t version = 0;
};

}  // namespace engine
