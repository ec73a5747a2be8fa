/*
 * Builds a model's node list and turns a finished model into the bytes of a binary glTF file.
 * WriteGlb walks the nodes, then the clips, and Builder appends their floats to one binary block
 * while describing each run in the JSON. Meshes and animation channels refer to those runs by
 * accessor index. The JSON can be turned to text only when the block is complete, because it
 * states the block's size.
 */
#include "GlbWriter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace content {

// Returns the new node's index, which is how parents and clip channels refer to it. Nodes are only
// appended here, so earlier indices stay right.
int Model::Add(std::string name, int parent, Vector3 translation, Quaternion rotation) {
    Node node;
    node.name = std::move(name);
    node.parent = parent;
    node.translation = translation;
    node.rotation = rotation;
    nodes.push_back(std::move(node));
    return static_cast<int>(nodes.size()) - 1;
}

// Returns the first node of that name, or -1 if there is none.
int Model::Find(const std::string& name) const {
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {

using Json = nlohmann::ordered_json;

constexpr int ARRAY_BUFFER = 34962;
constexpr int FLOAT = 5126;

// Keeps the JSON and the binary block in step: each Floats call adds one view and one accessor.
class Builder {
public:
    Json root = Json::object();
    std::vector<std::uint8_t> bin;

    Builder() {
        root["asset"] = {{"version", "2.0"}, {"generator", "quorvane content tools"}};
        root["bufferViews"] = Json::array();
        root["accessors"] = Json::array();
    }

    // Appends floats as one buffer view and accessor; returns the accessor index.
    int Floats(const std::vector<float>& values, int components, const char* type, bool vertexData, bool bounds) {
        // glTF wants float data to start at a multiple of 4.
        Align();
        const std::size_t offset = bin.size();
        bin.resize(offset + values.size() * sizeof(float));
        // An empty vector may have a null data pointer, which memcpy must not be given.
        if (!values.empty()) std::memcpy(bin.data() + offset, values.data(), values.size() * sizeof(float));
        Json view = {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", values.size() * sizeof(float)}};
        // Marks vertex data only; glTF views for animation data carry no target.
        if (vertexData) view["target"] = ARRAY_BUFFER;
        root["bufferViews"].push_back(view);
        Json accessor = {{"bufferView", root["bufferViews"].size() - 1},
                         {"componentType", FLOAT},
                         {"count", values.size() / static_cast<std::size_t>(components)},
                         {"type", type}};
        // glTF requires these for positions and key times. For (0, 1, 2) and (3, -1, 5) the
        // minimum is (0, -1, 2) and the maximum (3, 1, 5), each component on its own.
        if (bounds) {
            std::vector<float> lo(components, std::numeric_limits<float>::max());
            // lowest(), because min() of a float is the smallest positive value and would hide
            // negative maxima.
            std::vector<float> hi(components, std::numeric_limits<float>::lowest());
            for (std::size_t i = 0; i < values.size(); ++i) {
                const std::size_t c = i % static_cast<std::size_t>(components);
                lo[c] = std::min(lo[c], values[i]);
                hi[c] = std::max(hi[c], values[i]);
            }
            accessor["min"] = lo;
            accessor["max"] = hi;
        }
        root["accessors"].push_back(accessor);
        return static_cast<int>(root["accessors"].size()) - 1;
    }

private:
    void Align() {
        while (bin.size() % 4 != 0) bin.push_back(0);
    }
};

std::vector<float> Flatten(const std::vector<Vector3>& v) {
    std::vector<float> out;
    out.reserve(v.size() * 3);
    for (const Vector3& p : v) out.insert(out.end(), {p.x, p.y, p.z});
    return out;
}

void AppendChunk(std::vector<std::uint8_t>& out, std::uint32_t type, std::vector<std::uint8_t> data, std::uint8_t pad) {
    while (data.size() % 4 != 0) data.push_back(pad);
    // Measured after padding, since a chunk's length must be a multiple of 4: 13 bytes of data
    // give 16. The 8 bytes of length and type are not counted.
    const std::uint32_t length = static_cast<std::uint32_t>(data.size());
    // Copied as they lie in memory, so the host must be little-endian to match the format.
    const std::uint8_t* l = reinterpret_cast<const std::uint8_t*>(&length);
    const std::uint8_t* t = reinterpret_cast<const std::uint8_t*>(&type);
    out.insert(out.end(), l, l + 4);
    out.insert(out.end(), t, t + 4);
    out.insert(out.end(), data.begin(), data.end());
}

}  // namespace

std::vector<std::uint8_t> WriteGlb(const Model& model) {
    Builder b;
    Json& root = b.root;
    root["scene"] = 0;
    // One white material shared by all meshes, so the vertex colours show unchanged.
    root["materials"] = Json::array({Json{{"name", "VertexColor"},
                                          {"pbrMetallicRoughness",
                                           {{"baseColorFactor", {1.0, 1.0, 1.0, 1.0}}, {"metallicFactor", 0.0}, {"roughnessFactor", 1.0}}}}});
    Json meshes = Json::array();
    Json nodes = Json::array();
    for (const Node& node : model.nodes) {
        Json n = Json::object();
        n["name"] = node.name;
        const Quaternion& r = node.rotation;
        // Default values are left out, because a glTF reader assumes no translation, no rotation
        // and a scale of 1.
        if (node.translation.x != 0 || node.translation.y != 0 || node.translation.z != 0)
            n["translation"] = {node.translation.x, node.translation.y, node.translation.z};
        if (r.x != 0 || r.y != 0 || r.z != 0 || r.w != 1) n["rotation"] = {r.x, r.y, r.z, r.w};
        if (node.scale.x != 1 || node.scale.y != 1 || node.scale.z != 1) n["scale"] = {node.scale.x, node.scale.y, node.scale.z};
        if (!node.mesh.Empty()) {
            Json attributes = Json::object();
            // Positions, normals and colours describe the same vertices, so their counts must
            // agree.
            attributes["POSITION"] = b.Floats(Flatten(node.mesh.positions), 3, "VEC3", true, true);
            attributes["NORMAL"] = b.Floats(Flatten(node.mesh.normals), 3, "VEC3", true, false);
            std::vector<float> colors;
            for (const Color& c : node.mesh.colors) colors.insert(colors.end(), {c.r, c.g, c.b, c.a});
            attributes["COLOR_0"] = b.Floats(colors, 4, "VEC4", true, false);
            if (!node.mesh.uvs.empty()) {
                std::vector<float> uvs;
                for (const Vector2& uv : node.mesh.uvs) uvs.insert(uvs.end(), {uv.x, uv.y});
                attributes["TEXCOORD_0"] = b.Floats(uvs, 2, "VEC2", true, false);
            }
            meshes.push_back({{"name", node.name}, {"primitives", Json::array({{{"attributes", attributes}, {"material", 0}}})}});
            n["mesh"] = meshes.size() - 1;
        }
        // Added for every node, mesh or not, so the indices match model.nodes; children and
        // channels rely on that.
        nodes.push_back(n);
    }
    // A second pass, so a parent's JSON exists even if it comes later in the list. A negative
    // parent marks a root of the scene.
    std::vector<int> roots;
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const int parent = model.nodes[i].parent;
        if (parent < 0)
            roots.push_back(static_cast<int>(i));
        else
            nodes[static_cast<std::size_t>(parent)]["children"].push_back(i);
    }
    root["scenes"] = Json::array({{{"name", "Scene"}, {"nodes", roots}}});
    root["nodes"] = nodes;
    // Left out when empty, as glTF does not allow empty arrays here.
    if (!meshes.empty()) root["meshes"] = meshes;
    if (!model.clips.empty()) {
        Json animations = Json::array();
        for (const Clip& clip : model.clips) {
            Json samplers = Json::array();
            Json channels = Json::array();
            for (const Channel& channel : clip.channels) {
                // Rotations have four floats per key, moves and scales three; this picks both the
                // count and the accessor type.
                const bool rotation = channel.path == ChannelPath::Rotation;
                const int input = b.Floats(channel.times, 1, "SCALAR", false, true);
                const int output = b.Floats(channel.values, rotation ? 4 : 3, rotation ? "VEC4" : "VEC3", false, false);
                samplers.push_back({{"input", input}, {"interpolation", "LINEAR"}, {"output", output}});
                const char* path = rotation ? "rotation" : channel.path == ChannelPath::Translation ? "translation" : "scale";
                // Each channel has its own sampler, the one just added.
                channels.push_back({{"sampler", samplers.size() - 1}, {"target", {{"node", channel.node}, {"path", path}}}});
            }
            animations.push_back({{"name", clip.name}, {"samplers", samplers}, {"channels", channels}});
        }
        root["animations"] = animations;
    }
    // Set after the last Floats call, when the size is final. With no address given, the buffer
    // means the binary chunk.
    root["buffers"] = Json::array({{{"byteLength", b.bin.size()}}});
    const std::string text = root.dump();
    std::vector<std::uint8_t> json(text.begin(), text.end());
    std::vector<std::uint8_t> body;
    // JSON is padded with spaces, which parsers skip, and the binary block with zeros.
    AppendChunk(body, 0x4E4F534Au, std::move(json), ' ');
    AppendChunk(body, 0x004E4942u, std::move(b.bin), 0);
    std::vector<std::uint8_t> out;
    // The last word is the whole file's length, its own 12 bytes included. With 400 bytes of JSON
    // and 120 of data, the body is 408 + 128 = 536 and the total 548.
    const std::uint32_t header[3] = {0x46546C67u, 2u, static_cast<std::uint32_t>(12 + body.size())};
    const auto* h = reinterpret_cast<const std::uint8_t*>(header);
    out.insert(out.end(), h, h + 12);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

}  // namespace content
