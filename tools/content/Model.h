#pragma once
// A model as the kit builds it before it is written: a named node hierarchy of rigid parts, each
// with its own flat-shaded, vertex-coloured mesh (possibly empty), and animation clips of node
// rotations, translations and scales. Coordinates are glTF's: y up, the model's front toward +z.

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <string>
#include <vector>

namespace content {

using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// Triangles with their own corners (flat shading: one normal per face).
struct MeshData {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    std::vector<Vector2> uvs;  // empty, or one per position
    bool Empty() const { return positions.empty(); }
};

struct Node {
    std::string name;
    int parent = -1;  // index of the parent node; -1 for a root
    Vector3 translation = Vector3::Zero();
    Quaternion rotation = Quaternion::Identity();
    Vector3 scale = Vector3::One();
    MeshData mesh;
};

enum class ChannelPath { Translation, Rotation, Scale };

// One animated property of one node; `values` holds x, y, z (and w for rotations) per key.
struct Channel {
    int node = 0;
    ChannelPath path = ChannelPath::Rotation;
    std::vector<float> times;
    std::vector<float> values;
};

struct Clip {
    std::string name;
    std::vector<Channel> channels;
};

struct Model {
    std::vector<Node> nodes;
    std::vector<Clip> clips;

    // Appends a node and returns its index.
    int Add(std::string name, int parent = -1, Vector3 translation = Vector3::Zero(),
            Quaternion rotation = Quaternion::Identity());
    int Find(const std::string& name) const;
};

}  // namespace content
