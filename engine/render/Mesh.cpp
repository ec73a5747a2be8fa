/*
 * Keeps the arrays of a mesh consistent with one another. The setters that can refuse check their
 * whole input before assigning, so a refused call leaves both data and version as they were.
 * Vertices have to be set first, because attributes are measured against their count and triangle
 * indices against their range. SetTriangles refreshes the box by default, whereas SetVertices
 * leaves it alone and normals are computed on request.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <cmath>

namespace engine {

Mesh::Mesh(std::string meshName) : Object(std::move(meshName)) {}

// The version is not carried over: the copy starts at 0 again, so the versions of a mesh and its
// copy say nothing about each other.
Mesh::Mesh(const Mesh& source)
    : Object(source.name),
      vertices(source.vertices),
      normals(source.normals),
      uv(source.uv),
      colors(source.colors),
      submeshes(source.submeshes),
      box(source.box) {}

bool Mesh::SetVertices(std::vector<Vector3> value) {
    // Starting at -1 lets a mesh without triangles take an array of whatever size, even an empty
    // one. With a highest index of 3, four vertices pass and three are refused.
    int highest = -1;
    for (const auto& s : submeshes)
        for (const int i : s) highest = std::max(highest, i);
    if (highest >= static_cast<int>(value.size())) {
        Debug::LogErrorFormat("Mesh.vertices is too small. The supplied vertex array has less vertices than are "
                              "referenced by the triangles array (mesh '{0}').",
                              name);
        return false;
    }
    // Taken before the move, after which the size of value can no longer be relied on.
    const std::size_t n = value.size();
    vertices = std::move(value);
    // An absent attribute stays absent. Going from 4 vertices to 6 keeps the first four normals
    // and adds two zero ones; going to 3 drops the last.
    if (!normals.empty()) normals.resize(n, Vector3::Zero());
    if (!uv.empty()) uv.resize(n, Vector2::Zero());
    if (!colors.empty()) colors.resize(n, Color{0, 0, 0, 0});
    ++version;
    return true;
}

template <class T>
bool Mesh::SetAttribute(std::vector<T>& target, std::vector<T> value, const char* what) {
    // An empty array passes the check and removes the attribute.
    if (!value.empty() && value.size() != vertices.size()) {
        Debug::LogErrorFormat("Mesh.{0} is out of bounds. The supplied array needs to be the same size as the "
                              "Mesh.vertices array (mesh '{1}').",
                              what, name);
        return false;
    }
    target = std::move(value);
    ++version;
    return true;
}

bool Mesh::SetNormals(std::vector<Vector3> value) { return SetAttribute(normals, std::move(value), "normals"); }
bool Mesh::SetUV(std::vector<Vector2> value) { return SetAttribute(uv, std::move(value), "uv"); }
bool Mesh::SetColors(std::vector<Color> value) { return SetAttribute(colors, std::move(value), "colors"); }

std::vector<int> Mesh::Triangles() const {
    std::vector<int> all;
    for (const auto& s : submeshes) all.insert(all.end(), s.begin(), s.end());
    return all;
}

bool Mesh::SetTriangles(std::vector<int> triangles, int submesh, bool calculateBounds) {
    if (submesh < 0 || submesh >= SubMeshCount()) {
        Debug::LogErrorFormat("Failed setting triangles. Submesh index is out of bounds (mesh '{0}').", name);
        return false;
    }
    if (triangles.size() % 3 != 0) {
        Debug::LogErrorFormat("Failed setting triangles. The number of supplied triangle indices must be a multiple "
                              "of 3 (mesh '{0}').",
                              name);
        return false;
    }
    // With 4 vertices the indices 0 to 3 pass, so the vertices must be in place before the
    // triangles that use them.
    const int count = VertexCount();
    if (std::any_of(triangles.begin(), triangles.end(), [count](int i) { return i < 0 || i >= count; })) {
        Debug::LogErrorFormat("Failed setting triangles. Some indices are referencing out of bounds vertices (mesh '{0}').",
                              name);
        return false;
    }
    submeshes[static_cast<std::size_t>(submesh)] = std::move(triangles);
    if (calculateBounds) RecalculateBounds();
    // With calculateBounds the version has already moved once in RecalculateBounds, so compare
    // versions for being different and don't count changes by them.
    ++version;
    return true;
}

// The reference points into the mesh, or to a shared empty list. SetSubMeshCount and Clear can
// invalidate it, so don't hold it across them.
const std::vector<int>& Mesh::GetTriangles(int submesh) const {
    static const std::vector<int> none;
    return submesh >= 0 && submesh < SubMeshCount() ? submeshes[static_cast<std::size_t>(submesh)] : none;
}

void Mesh::SetSubMeshCount(int count) {
    submeshes.resize(static_cast<std::size_t>(std::max(count, 1)));
    ++version;
}

void Mesh::SetBounds(const Bounds& value) {
    box = value;
    ++version;
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        box = Bounds();
    } else {
        // Seeded with a real vertex and not with zero, which would stretch the box of a mesh lying
        // away from the origin.
        Vector3 lo = vertices.front(), hi = vertices.front();
        for (const Vector3& v : vertices) {
            lo = Vector3::Min(lo, v);
            hi = Vector3::Max(hi, v);
        }
        box.SetMinMax(lo, hi);
    }
    ++version;
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> sum(vertices.size(), Vector3::Zero());
    for (const auto& s : submeshes) {
        for (std::size_t t = 0; t + 2 < s.size(); t += 3) {
            // The indices need no check here, because SetTriangles and SetVertices refuse those
            // without a vertex. For a (0,0,0), b (0,1,0) and c (1,0,0) the cross product is
            // (0,0,-1): length 1 for an area of 0.5.
            const int a = s[t], b = s[t + 1], c = s[t + 2];
            // Twice the triangle's area along its normal.
            const Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            sum[a] = sum[a] + face;
            sum[b] = sum[b] + face;
            sum[c] = sum[c] + face;
        }
    }
    // Divided by the length directly: tiny triangles still give unit normals.
    for (Vector3& n : sum) {
        // Squared in double, since the square of a component such as 1e-25 would underflow to zero
        // in float.
        const double length = std::sqrt(static_cast<double>(n.x) * n.x + static_cast<double>(n.y) * n.y +
                                        static_cast<double>(n.z) * n.z);
        n = length > 0 ? Vector3{static_cast<float>(n.x / length), static_cast<float>(n.y / length),
                                 static_cast<float>(n.z / length)}
                       : Vector3::Zero();
    }
    normals = std::move(sum);
    ++version;
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    // The remaining sub-mesh keeps index 0, the default of SetTriangles, valid for refilling the
    // mesh.
    submeshes.assign(1, {});
    box = Bounds();
    ++version;
}

}  // namespace engine
