#pragma once
// Writes small glTF 2.0 binary models for tests: a quad "Body" (positions, normals, vertex
// colours, UVs) with a child node "Arm" (a second quad), a base colour material, and an
// animation "Wave" that turns the arm about z from 0 to 90 degrees over one second and moves the
// body up by one unit over the same second.

#include <tiny_gltf.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

inline int AddAccessor(tinygltf::Model& m, const void* data, std::size_t bytes, int componentType, int type, std::size_t count,
                       int target = 0) {
    auto& buffer = m.buffers[0].data;
    while (buffer.size() % 4) buffer.push_back(0);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = buffer.size();
    view.byteLength = bytes;
    view.target = target;
    const auto* p = static_cast<const unsigned char*>(data);
    buffer.insert(buffer.end(), p, p + bytes);
    m.bufferViews.push_back(view);
    tinygltf::Accessor a;
    a.bufferView = static_cast<int>(m.bufferViews.size()) - 1;
    a.componentType = componentType;
    a.type = type;
    a.count = count;
    m.accessors.push_back(a);
    return static_cast<int>(m.accessors.size()) - 1;
}

// A quad in the x-y plane facing -z (towards a camera at negative z looking along +z), in glTF's
// own right-handed coordinates, x from x0 to x1 and y from 0 to 1.
inline int AddQuadMesh(tinygltf::Model& m, const std::string& name, float x0, float x1, const float rgba[4], int material) {
    // Seen from -z in glTF's frame, +x points to the viewer's left; counter-clockwise front.
    const float pos[] = {x0, 0, 0, x1, 0, 0, x1, 1, 0, x0, 1, 0};
    const float nrm[] = {0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1};
    const float uv[] = {0, 1, 1, 1, 1, 0, 0, 0};
    float col[16];
    for (int i = 0; i < 4; ++i) std::memcpy(col + 4 * i, rgba, 16);
    const std::uint16_t idx[] = {0, 2, 1, 0, 3, 2};
    tinygltf::Primitive p;
    p.attributes["POSITION"] = AddAccessor(m, pos, sizeof pos, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 4);
    m.accessors.back().minValues = {std::min(x0, x1), 0, 0};
    m.accessors.back().maxValues = {std::max(x0, x1), 1, 0};
    p.attributes["NORMAL"] = AddAccessor(m, nrm, sizeof nrm, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 4);
    p.attributes["COLOR_0"] = AddAccessor(m, col, sizeof col, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, 4);
    p.attributes["TEXCOORD_0"] = AddAccessor(m, uv, sizeof uv, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, 4);
    p.indices = AddAccessor(m, idx, sizeof idx, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR, 6);
    p.material = material;
    p.mode = TINYGLTF_MODE_TRIANGLES;
    tinygltf::Mesh mesh;
    mesh.name = name;
    mesh.primitives.push_back(p);
    m.meshes.push_back(mesh);
    return static_cast<int>(m.meshes.size()) - 1;
}

inline std::string TestModelGlb(const float bodyColor[4] = nullptr, bool unlit = false) {
    static const float white[4] = {1, 1, 1, 1};
    if (!bodyColor) bodyColor = white;
    tinygltf::Model m;
    m.asset.version = "2.0";
    m.buffers.emplace_back();
    tinygltf::Material mat;
    mat.name = "Paint";
    mat.pbrMetallicRoughness.baseColorFactor = {1, 1, 1, 1};
    if (unlit) {
        mat.extensions["KHR_materials_unlit"] = tinygltf::Value(tinygltf::Value::Object());
        m.extensionsUsed.push_back("KHR_materials_unlit");
    }
    m.materials.push_back(mat);
    const int body = AddQuadMesh(m, "BodyMesh", -0.5f, 0.5f, bodyColor, 0);
    static const float red[4] = {1, 0, 0, 1};
    const int arm = AddQuadMesh(m, "ArmMesh", 0.5f, 1.0f, red, 0);
    tinygltf::Node bodyNode, armNode;
    bodyNode.name = "Body";
    bodyNode.mesh = body;
    bodyNode.children = {1};
    armNode.name = "Arm";
    armNode.mesh = arm;
    armNode.translation = {0.25, 0, 0};
    m.nodes = {bodyNode, armNode};
    tinygltf::Scene scene;
    scene.nodes = {0};
    m.scenes.push_back(scene);
    m.defaultScene = 0;

    const float times[] = {0, 1};
    const float s = std::sin(0.25f * 3.14159265f), c = std::cos(0.25f * 3.14159265f);
    const float rotations[] = {0, 0, 0, 1, 0, 0, s, c};
    const float moves[] = {0, 0, 0, 0, 1, 0};
    tinygltf::Animation anim;
    anim.name = "Wave";
    tinygltf::AnimationSampler rs, ts;
    rs.input = AddAccessor(m, times, sizeof times, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_SCALAR, 2);
    m.accessors.back().minValues = {0};
    m.accessors.back().maxValues = {1};
    rs.output = AddAccessor(m, rotations, sizeof rotations, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, 2);
    rs.interpolation = "LINEAR";
    ts.input = rs.input;
    ts.output = AddAccessor(m, moves, sizeof moves, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 2);
    ts.interpolation = "LINEAR";
    anim.samplers = {rs, ts};
    tinygltf::AnimationChannel rc, tc;
    rc.sampler = 0;
    rc.target_node = 1;
    rc.target_path = "rotation";
    tc.sampler = 1;
    tc.target_node = 0;
    tc.target_path = "translation";
    anim.channels = {rc, tc};
    m.animations.push_back(anim);

    tinygltf::TinyGLTF writer;
    std::ostringstream out;
    writer.WriteGltfSceneToStream(&m, out, false, true);
    return out.str();
}

}  // namespace testsupport
