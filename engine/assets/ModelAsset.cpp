/*
 * Turns a binary glTF file into textures, materials, meshes, clips and a tree of game objects.
 * ModelFile::Read parses the bytes without making engine objects; ModelAsset::Build then uses up
 * the result. Build makes materials and meshes first, because nodes refer to them by glTF index,
 * and clips last, because their channels need the node paths that Node records. Reader checks and
 * converts the raw numbers, while Builder holds pointers to objects the asset owns. The x axis is
 * mirrored on the way in, so positions, normals, rotations, winding and animation keys have to
 * change together.
 */
#include "engine/assets/ModelAsset.h"

#include "engine/animation/AnimationClipSet.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <fmt/format.h>
#include <tiny_gltf.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

namespace gl = tinygltf;

// Gives access to accessor data by index. It holds only references, so the model and the name must
// outlive it, as they do in Build.
class Reader {
public:
    Reader(const gl::Model& m, const std::string& n) : model(m), name(n) {}

    // The accessor's elements as floats, `width` per element (missing components 0, extra ones
    // dropped; normalised integers scaled to 0..1). False when the accessor is out of its buffer.
    bool Floats(int index, int width, std::vector<float>& out) const {
        const Span s = Locate(index);
        if (!s.data) return false;
        const int comps = gl::GetNumComponentsInType(static_cast<std::uint32_t>(s.accessor->type));
        out.assign(s.accessor->count * static_cast<std::size_t>(width), 0.0f);
        for (std::size_t i = 0; i < s.accessor->count; ++i) {
            // Elements lie `stride` bytes apart, which is more than their own size when attributes
            // are interleaved: positions and normals stored together give a stride of 24 for
            // elements of 12 bytes.
            const unsigned char* e = s.data + i * s.stride;
            // An RGB colour read with width 4 fills three floats and leaves the fourth at 0; a
            // four-component value read with width 3 loses its last.
            for (int c = 0; c < std::min(comps, width); ++c)
                out[i * width + c] = Component(e, c, s.accessor->componentType, s.accessor->normalized);
        }
        return true;
    }

    // Accepts the three unsigned component types and fails on any other. The numbers count from
    // the primitive's own first vertex; Meshes shifts them later.
    bool Indices(int index, std::vector<int>& out) const {
        const Span s = Locate(index);
        if (!s.data) return false;
        out.resize(s.accessor->count);
        for (std::size_t i = 0; i < s.accessor->count; ++i) {
            const unsigned char* e = s.data + i * s.stride;
            switch (s.accessor->componentType) {
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: out[i] = *e; break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    std::uint16_t v;
                    // Copied byte by byte because the address inside the buffer need not be
                    // aligned for the type.
                    std::memcpy(&v, e, 2);
                    out[i] = v;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                    std::uint32_t v;
                    std::memcpy(&v, e, 4);
                    // Engine indices are ints, and a larger value would turn negative in the cast.
                    if (v > 0x7fffffffu) return false;
                    out[i] = static_cast<int>(v);
                    break;
                }
                default: return false;
            }
        }
        return true;
    }

    void Warn(std::string_view what) const { Debug::LogWarningFormat("Model '{0}': {1}", name, what); }

private:
    // Where an accessor's elements lie. A null `data` is the sign that it cannot be read.
    struct Span {
        const gl::Accessor* accessor = nullptr;
        const unsigned char* data = nullptr;
        std::size_t stride = 0;
    };

    // Reads component `c` of the element at `e`. `c` counts components, not bytes, hence the
    // factors 2 and 4 for the wider types.
    static float Component(const unsigned char* e, int c, int type, bool normalized) {
        switch (type) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float v;
                std::memcpy(&v, e + 4 * c, 4);
                return v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalized ? e[c] / 255.0f : e[c];
            case TINYGLTF_COMPONENT_TYPE_BYTE: {
                const auto v = static_cast<signed char>(e[c]);
                // A signed byte reaches one step further down than up: -128 / 127 is about -1.008
                // and is raised to -1. Signed shorts are treated alike.
                return normalized ? std::max(v / 127.0f, -1.0f) : v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t v;
                std::memcpy(&v, e + 2 * c, 2);
                return normalized ? v / 65535.0f : v;
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                std::int16_t v;
                std::memcpy(&v, e + 2 * c, 2);
                return normalized ? std::max(v / 32767.0f, -1.0f) : v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                std::uint32_t v;
                std::memcpy(&v, e + 4 * c, 4);
                return static_cast<float>(v);
            }
        }
        return 0;
    }

    // Follows accessor to buffer view to buffer, checking each index before it is used. Sparse
    // accessors and those without a buffer view are refused, as their values are not a plain run
    // of bytes.
    Span Locate(int index) const {
        if (index < 0 || index >= static_cast<int>(model.accessors.size())) return {};
        const gl::Accessor& a = model.accessors[static_cast<std::size_t>(index)];
        if (a.sparse.isSparse || a.bufferView < 0 || a.bufferView >= static_cast<int>(model.bufferViews.size())) return {};
        const gl::BufferView& view = model.bufferViews[static_cast<std::size_t>(a.bufferView)];
        if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) return {};
        const auto& bytes = model.buffers[static_cast<std::size_t>(view.buffer)].data;
        const int size = gl::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType)) *
                         gl::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
        const int stride = a.ByteStride(view);
        // ByteStride answers -1 for a layout it cannot accept; that has to be caught before the
        // casts to an unsigned type below.
        if (size <= 0 || stride <= 0) return {};
        const std::size_t start = view.byteOffset + a.byteOffset;
        // The last element needs only its own size, not a full stride. Ten elements of 12 bytes at
        // stride 24 need 9 * 24 + 12 = 228 bytes, so an attribute that starts 12 bytes into a view
        // of 240 still fits.
        const std::size_t need = a.count == 0 ? 0 : (a.count - 1) * static_cast<std::size_t>(stride) + static_cast<std::size_t>(size);
        // The range must fit both the view and the bytes actually loaded, since the view's length
        // is only what the file claims.
        if (a.byteOffset + need > view.byteLength || start + need > bytes.size()) return {};
        return {&a, bytes.data() + start, static_cast<std::size_t>(stride)};
    }

    const gl::Model& model;
    const std::string& name;
};

// Flips the x axis of a position or normal; `p` must point at three floats.
Vector3 Mirror(const float* p) { return {-p[0], p[1], p[2]}; }
// The rotation that matches the flipped x axis: the sign of y and z changes, x and w stay. A
// quarter turn about y, (0, 0.707, 0, 0.707), becomes the opposite turn (0, -0.707, 0, 0.707),
// while a turn about x is unchanged.
Quaternion MirrorRotation(double x, double y, double z, double w) {
    return Quaternion{static_cast<float>(x), static_cast<float>(-y), static_cast<float>(-z), static_cast<float>(w)};
}

// Carries the state of one Build. The lists of raw pointers are looked up by glTF index, and the
// objects are owned through unique_ptrs in the asset, so growth of the asset's vectors does not
// move them. The order of calls is Materials, Meshes, Node for each root, Clips; `paths` and
// `rootTransform` must be set before the first Node.
struct Builder {
    const gl::Model& model;
    const Reader& reader;
    ModelAsset& asset;
    std::vector<Mesh*> meshes;         // by glTF mesh (null when unreadable)
    std::vector<std::vector<int>> meshMaterials;  // per glTF mesh: material per sub-mesh
    std::vector<Material*> materials;  // by glTF material
    Material* fallback = nullptr;

    // Fills `byImage` with one entry per glTF image. An image left out keeps its null, so the
    // positions still match the indices in the file.
    void Textures(std::vector<Texture2D*>& byImage) {
        byImage.assign(model.images.size(), nullptr);
        for (std::size_t i = 0; i < model.images.size(); ++i) {
            const gl::Image& img = model.images[i];
            // Width is widened before it is multiplied, so the product for a large image does not
            // overflow an int.
            if (img.width <= 0 || img.height <= 0 || img.component != 4 || img.bits != 8 ||
                img.image.size() < static_cast<std::size_t>(img.width) * img.height * 4) {
                reader.Warn(fmt::format("image {0} is not 8-bit RGBA and is left out", i));
                continue;
            }
            auto tex = std::make_unique<Texture2D>(img.name.empty() ? fmt::format("{0} image {1}", asset.name, i) : img.name,
                                                   img.width, img.height, std::span<const std::uint8_t>(img.image));
            byImage[i] = tex.get();
            asset.textures.push_back(std::move(tex));
        }
    }

    void Materials() {
        std::vector<Texture2D*> byImage;
        Textures(byImage);
        for (std::size_t i = 0; i < model.materials.size(); ++i) {
            const gl::Material& m = model.materials[i];
            const bool unlit = m.extensions.count("KHR_materials_unlit") > 0;
            auto mat = std::make_unique<Material>(unlit ? "Unlit" : "Standard",
                                                  m.name.empty() ? fmt::format("{0} material {1}", asset.name, i) : m.name);
            const auto& f = m.pbrMetallicRoughness.baseColorFactor;
            if (f.size() == 4)
                mat->SetColor(Color{static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]), static_cast<float>(f[3])});
            else
                mat->SetColor(Color::White());
            const int t = m.pbrMetallicRoughness.baseColorTexture.index;
            // A material names a texture, and the texture names an image. If either step leads
            // nowhere, the material keeps its colour and gets no main texture.
            if (t >= 0 && t < static_cast<int>(model.textures.size())) {
                const int source = model.textures[static_cast<std::size_t>(t)].source;
                if (source >= 0 && source < static_cast<int>(byImage.size()) && byImage[static_cast<std::size_t>(source)])
                    mat->SetMainTexture(byImage[static_cast<std::size_t>(source)]);
            }
            // Only BLEND turns the keyword on; MASK materials are handled like opaque ones.
            if (m.alphaMode == "BLEND") mat->EnableKeyword("TRANSPARENCY");
            materials.push_back(mat.get());
            asset.materials.push_back(std::move(mat));
        }
    }

    // The material for primitives that name none, made at the first need and then shared. The
    // asset owns it, but it is not added to `materials`, whose positions must stay equal to the
    // glTF indices.
    Material* Fallback() {
        if (!fallback) {
            auto mat = std::make_unique<Material>("Standard", asset.name + " default material");
            mat->SetColor(Color::White());
            fallback = mat.get();
            asset.materials.push_back(std::move(mat));
        }
        return fallback;
    }

    // Joins the triangle primitives of each glTF mesh into one engine mesh, with one sub-mesh and
    // one entry in `mats` per primitive kept. The tests that drop a primitive come before anything
    // of it is appended, so the vertex and sub-mesh lists stay in step.
    void Meshes() {
        for (std::size_t mi = 0; mi < model.meshes.size(); ++mi) {
            const gl::Mesh& gm = model.meshes[mi];
            std::vector<Vector3> positions, normals;
            std::vector<Vector2> uvs;
            std::vector<Color> colors;
            std::vector<std::vector<int>> submeshes;
            std::vector<int> mats;
            bool anyNormals = false, anyUv = false, anyColor = false;
            for (std::size_t pi = 0; pi < gm.primitives.size(); ++pi) {
                const gl::Primitive& p = gm.primitives[pi];
                const std::string where = fmt::format("mesh {0} primitive {1}", mi, pi);
                if (p.mode != TINYGLTF_MODE_TRIANGLES) {
                    reader.Warn(where + " is not made of triangles and is left out");
                    continue;
                }
                const auto pos = p.attributes.find("POSITION");
                std::vector<float> f;
                if (pos == p.attributes.end() || !reader.Floats(pos->second, 3, f)) {
                    reader.Warn(where + " has no readable positions and is left out");
                    continue;
                }
                // `base` is the number of vertices taken from earlier primitives. If the first one
                // had 24, vertex 0 of the second ends up as 24.
                const std::size_t base = positions.size(), count = f.size() / 3;
                std::vector<int> indices;
                if (p.indices >= 0) {
                    if (!reader.Indices(p.indices, indices)) {
                        reader.Warn(where + " has unreadable indices and is left out");
                        continue;
                    }
                } else {
                    // Without an index list the vertices form triangles in the order they are
                    // stored: 0, 1, 2, then 3, 4, 5.
                    indices.resize(count);
                    for (std::size_t i = 0; i < count; ++i) indices[i] = static_cast<int>(i);
                }
                // Drops an incomplete last triangle: of 8 indices, 8 / 3 * 3 = 6 remain.
                indices.resize(indices.size() / 3 * 3);
                // Mirrored, glTF's front faces wind the other way round.
                for (std::size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
                // Tested against this primitive's own count, before `base` is added. Afterwards an
                // index past its end could land on a vertex of another primitive and go unnoticed.
                if (std::any_of(indices.begin(), indices.end(), [&](int i) { return i < 0 || static_cast<std::size_t>(i) >= count; })) {
                    reader.Warn(where + " indexes missing vertices and is left out");
                    continue;
                }
                // The positions are taken out now because `f` is used again for the attributes
                // below.
                for (std::size_t i = 0; i < count; ++i) positions.push_back(Mirror(&f[i * 3]));
                // Reads an optional attribute and returns whether it can be used. One that is
                // unreadable, or has a different number of elements than the positions, costs only
                // itself; the primitive is kept.
                auto attribute = [&](const char* key, int width, std::vector<float>& out) {
                    const auto it = p.attributes.find(key);
                    if (it == p.attributes.end()) return false;
                    if (!reader.Floats(it->second, width, out) || out.size() != count * static_cast<std::size_t>(width)) {
                        reader.Warn(fmt::format("{0}: {1} is unreadable and is left out", where, key));
                        return false;
                    }
                    return true;
                };
                // Each attribute list grows to the length of `positions` even when this primitive
                // lacks the attribute, so that `base + i` means the same vertex in all of them.
                normals.resize(base + count, Vector3::Zero());
                if (attribute("NORMAL", 3, f)) {
                    anyNormals = true;
                    for (std::size_t i = 0; i < count; ++i) normals[base + i] = Mirror(&f[i * 3]);
                }
                uvs.resize(base + count, Vector2::Zero());
                if (attribute("TEXCOORD_0", 2, f)) {
                    anyUv = true;
                    // glTF measures v from the top of the image and the engine from the bottom, so
                    // 0.25 becomes 0.75.
                    for (std::size_t i = 0; i < count; ++i) uvs[base + i] = {f[i * 2], 1.0f - f[i * 2 + 1]};
                }
                colors.resize(base + count, Color::White());
                const auto colour = p.attributes.find("COLOR_0");
                if (colour != p.attributes.end()) {
                    // The component count tells RGB from RGBA. Floats would fill a missing alpha
                    // with 0, so RGB colours get 1 instead. The index is checked here because this
                    // lookup comes before the reader's own check.
                    const int comps = colour->second >= 0 && colour->second < static_cast<int>(model.accessors.size())
                                          ? gl::GetNumComponentsInType(static_cast<std::uint32_t>(model.accessors[static_cast<std::size_t>(colour->second)].type))
                                          : 0;
                    if (attribute("COLOR_0", 4, f)) {
                        anyColor = true;
                        for (std::size_t i = 0; i < count; ++i)
                            colors[base + i] = Color{f[i * 4], f[i * 4 + 1], f[i * 4 + 2], comps == 4 ? f[i * 4 + 3] : 1.0f};
                    }
                }
                for (int& i : indices) i += static_cast<int>(base);
                submeshes.push_back(std::move(indices));
                mats.push_back(p.material);
            }
            if (submeshes.empty()) {
                // The empty entries keep `meshes` and `meshMaterials` aligned with the glTF mesh
                // indices.
                meshes.push_back(nullptr);
                meshMaterials.emplace_back();
                continue;
            }
            auto mesh = std::make_unique<Mesh>(gm.name.empty() ? fmt::format("{0} mesh {1}", asset.name, mi) : gm.name);
            mesh->SetVertices(std::move(positions));
            if (anyNormals) mesh->SetNormals(std::move(normals));
            if (anyUv) mesh->SetUV(std::move(uvs));
            if (anyColor) mesh->SetColors(std::move(colors));
            // SetTriangles addresses sub-meshes by number, so their count is set first.
            mesh->SetSubMeshCount(static_cast<int>(submeshes.size()));
            for (std::size_t s = 0; s < submeshes.size(); ++s) mesh->SetTriangles(std::move(submeshes[s]), static_cast<int>(s));
            // Comes after the triangles, from which the normals are worked out, and only when no
            // primitive brought its own.
            if (!anyNormals) mesh->RecalculateNormals();
            meshes.push_back(mesh.get());
            meshMaterials.push_back(std::move(mats));
            asset.meshes.push_back(std::move(mesh));
        }
    }

    // Makes the game object for a node, then those for its children. The depth limit ends the
    // recursion even if a child list leads back to an ancestor; a node with a bad index or beyond
    // the limit is left out together with what lies below it.
    void Node(int index, Transform* parent, int depth) {
        if (index < 0 || index >= static_cast<int>(model.nodes.size()) || depth > 64) return;
        const gl::Node& n = model.nodes[static_cast<std::size_t>(index)];
        GameObject* go = GameObject::Create(n.name.empty() ? fmt::format("Node {0}", index) : n.name);
        Transform* t = go->transform();
        t->SetParent(parent, false);
        if (n.matrix.size() == 16) {
            glm::mat4 m;
            // Both glTF and glm store matrices by column, so element 12 goes to m[3][0], the x of
            // the translation.
            for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = static_cast<float>(n.matrix[static_cast<std::size_t>(i)]);
            glm::vec3 scale(1), translation(0), skew(0);
            glm::quat rotation(1, 0, 0, 0);
            glm::vec4 perspective(0);
            // Skew and perspective are taken apart too but not used, as a transform holds only
            // position, rotation and scale.
            glm::decompose(m, scale, rotation, translation, skew, perspective);
            const float p[3] = {translation.x, translation.y, translation.z};
            t->SetLocalPosition(Mirror(p));
            t->SetLocalRotation(MirrorRotation(rotation.x, rotation.y, rotation.z, rotation.w));
            // Scale acts along each axis regardless of direction, so mirroring leaves it
            // unchanged.
            t->SetLocalScale({scale.x, scale.y, scale.z});
        } else {
            // A part the node does not give leaves the new transform's own value in place.
            if (n.translation.size() == 3) {
                const float p[3] = {static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                                    static_cast<float>(n.translation[2])};
                t->SetLocalPosition(Mirror(p));
            }
            if (n.rotation.size() == 4) t->SetLocalRotation(MirrorRotation(n.rotation[0], n.rotation[1], n.rotation[2], n.rotation[3]));
            if (n.scale.size() == 3)
                t->SetLocalScale({static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]), static_cast<float>(n.scale[2])});
        }
        // A node whose mesh could not be read still gets its object, because children and
        // animation paths depend on it.
        if (n.mesh >= 0 && n.mesh < static_cast<int>(meshes.size()) && meshes[static_cast<std::size_t>(n.mesh)]) {
            go->AddComponent<MeshFilter>()->SetSharedMesh(meshes[static_cast<std::size_t>(n.mesh)]);
            std::vector<Material*> slots;
            // One slot per sub-mesh, in the same order. A primitive without a material carries -1
            // and takes the fallback.
            for (const int m : meshMaterials[static_cast<std::size_t>(n.mesh)])
                slots.push_back(m >= 0 && m < static_cast<int>(materials.size()) ? materials[static_cast<std::size_t>(m)] : Fallback());
            go->AddComponent<MeshRenderer>()->SetSharedMaterials(slots);
        }
        // Recorded after parenting, since PathOf climbs the parents; Clips looks the path up by
        // node index.
        paths[static_cast<std::size_t>(index)] = PathOf(t);
        for (const int child : n.children) Node(child, t, depth + 1);
    }

    // Climbs from `t` and puts each name in front, stopping before the root. For Hand under Arm
    // the path grows from "Hand" to "Arm/Hand", relative to the object that carries the clip set.
    std::string PathOf(Transform* t) const {
        std::string path;
        for (; t && t != rootTransform; t = t->Parent()) path = path.empty() ? t->gameObject()->name : t->gameObject()->name + "/" + path;
        return path;
    }

    // Makes a clip for each glTF animation, even if some or all of its channels are dropped. Each
    // kept channel addresses its node by path, so the nodes must have been built already.
    void Clips() {
        for (std::size_t ai = 0; ai < model.animations.size(); ++ai) {
            const gl::Animation& a = model.animations[ai];
            auto clip = std::make_unique<AnimationClip>(a.name.empty() ? fmt::format("Animation {0}", ai) : a.name);
            for (const gl::AnimationChannel& c : a.channels) {
                if (c.target_node < 0 || c.target_node >= static_cast<int>(paths.size()) || c.sampler < 0 ||
                    c.sampler >= static_cast<int>(a.samplers.size()))
                    continue;
                ClipChannel out;
                out.path = paths[static_cast<std::size_t>(c.target_node)];
                int width = 3;
                if (c.target_path == "translation") out.property = ClipProperty::Position;
                else if (c.target_path == "rotation") out.property = ClipProperty::Rotation, width = 4;
                else if (c.target_path == "scale") out.property = ClipProperty::Scale;
                else continue;  // morph weights: not supported
                const gl::AnimationSampler& s = a.samplers[static_cast<std::size_t>(c.sampler)];
                std::vector<float> times, values;
                // Times are single floats; values are four floats for a rotation and three for a
                // position or scale.
                if (!reader.Floats(s.input, 1, times) || !reader.Floats(s.output, width, values)) {
                    reader.Warn(fmt::format("animation '{0}' has an unreadable channel; it is left out", clip->name));
                    continue;
                }
                const bool cubic = s.interpolation == "CUBICSPLINE";
                // Cubic curves are played as linear ones through their key values, without their
                // tangents.
                out.interpolation = s.interpolation == "STEP" ? ClipInterpolation::Step : ClipInterpolation::Linear;
                const std::size_t keys = times.size();
                // A cubic key stores three values: incoming tangent, value and outgoing tangent.
                // Five cubic rotation keys therefore need 5 * 4 * 3 = 60 floats. Surplus values
                // are ignored.
                if (values.size() < keys * width * (cubic ? 3u : 1u)) {
                    reader.Warn(fmt::format("animation '{0}' has fewer values than keys; a channel is left out", clip->name));
                    continue;
                }
                out.times = std::move(times);
                for (std::size_t k = 0; k < keys; ++k) {
                    // For cubic key 2 of a position the offset is (2 * 3 + 1) * 3 = 21, just past
                    // the incoming tangent in floats 18 to 20.
                    const float* v = &values[(cubic ? k * 3 + 1 : k) * static_cast<std::size_t>(width)];  // a cubic key's value is its middle
                    // Keys are mirrored exactly as Node mirrors the resting pose, so a key equal
                    // to that pose leaves the node where it is. Positions and scales leave the
                    // fourth number at 0.
                    if (out.property == ClipProperty::Rotation) {
                        const Quaternion q = MirrorRotation(v[0], v[1], v[2], v[3]);
                        out.values.push_back({q.x, q.y, q.z, q.w});
                    } else if (out.property == ClipProperty::Position) {
                        out.values.push_back({-v[0], v[1], v[2], 0});
                    } else {
                        out.values.push_back({v[0], v[1], v[2], 0});
                    }
                }
                clip->channels.push_back(std::move(out));
            }
            // Waits until the channels are in place, since the length depends on their times.
            clip->RecalculateLength();
            asset.clips.push_back(std::move(clip));
        }
    }

    std::vector<std::string> paths;
    Transform* rootTransform = nullptr;
};

}  // namespace

// Returns the first clip of that name when several share it, or null when there is none. The asset
// keeps ownership.
const AnimationClip* ModelAsset::FindClip(std::string_view clipName) const {
    for (const auto& c : clips)
        if (c->name == clipName) return c.get();
    return nullptr;
}

// The parsed model, with the loader's warnings kept as text so that Read does not have to log
// them; Build reports them.
struct ModelFile::Data {
    gl::Model model;
    std::string warnings;
};

// These are defaulted here, after Data is complete, because destroying or replacing the unique_ptr
// to it needs the full type.
ModelFile::ModelFile() = default;
ModelFile::~ModelFile() = default;
ModelFile::ModelFile(ModelFile&&) noexcept = default;
ModelFile& ModelFile::operator=(ModelFile&&) noexcept = default;

// Clears `out` first, so after a failure it holds nothing and Build refuses it.
bool ModelFile::Read(std::span<const std::uint8_t> bytes, ModelFile& out, std::string& error) {
    out.data.reset();
    // A binary glTF file starts with a 12-byte header whose first four bytes are the letters glTF;
    // the length is tested before those bytes are compared.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "glTF", 4) != 0) {
        error = "the file is not a glTF binary (.glb)";
        return false;
    }
    auto data = std::make_unique<Data>();
    gl::TinyGLTF loader;
    std::string err;
    const bool ok = loader.LoadBinaryFromMemory(&data->model, &err, &data->warnings, bytes.data(), static_cast<unsigned>(bytes.size()), "");
    if (!ok) {
        // Line breaks and spaces at the end of the loader's message are trimmed for the log.
        error = err.empty() ? "the glTF file is damaged" : "the glTF file is damaged: " + err;
        while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
        return false;
    }
    if (!data->model.extensionsRequired.empty()) {
        const std::string& ext = data->model.extensionsRequired.front();
        if (ext != "KHR_materials_unlit") {
            error = "the glTF file needs the unsupported extension " + ext;
            return false;
        }
    }
    out.data = std::move(data);
    return true;
}

// Reads and builds in one call. On failure it returns null, `root` is null and `error` gives the
// reason.
std::unique_ptr<ModelAsset> ModelAsset::Load(std::span<const std::uint8_t> bytes, const std::string& name, Transform* parent,
                                             GameObject*& root, std::string& error) {
    root = nullptr;
    ModelFile file;
    if (!ModelFile::Read(bytes, file, error)) return nullptr;
    return Build(file, name, parent, root, error);
}

std::unique_ptr<ModelAsset> ModelAsset::Build(ModelFile& file, const std::string& name, Transform* parent, GameObject*& root,
                                              std::string& error) {
    root = nullptr;
    if (!file.data) {
        error = "the glTF file was not read";
        return nullptr;
    }
    // The parsed data moves into this call and is freed at its end, so a ModelFile can be built
    // once; a second Build reports that it was not read. The reader, the builder and `warn` all
    // refer into it.
    const std::unique_ptr<ModelFile::Data> data = std::move(file.data);
    const gl::Model& model = data->model;
    const std::string& warn = data->warnings;
    auto asset = std::make_unique<ModelAsset>(name);
    Reader reader(model, name);
    Builder b{model, reader, *asset, {}, {}, {}, nullptr, {}, nullptr};
    b.Materials();
    b.Meshes();
    // Node writes its path by index, so the list needs its full size beforehand.
    b.paths.assign(model.nodes.size(), std::string());
    root = GameObject::Create(name);
    if (parent) root->transform()->SetParent(parent, false);
    // PathOf stops at this transform, so it must be known before the first Node call.
    b.rootTransform = root->transform();
    std::vector<int> roots;
    if (!model.scenes.empty()) {
        // A missing or invalid default scene falls back to the first one.
        const int scene = model.defaultScene >= 0 && model.defaultScene < static_cast<int>(model.scenes.size()) ? model.defaultScene : 0;
        roots = model.scenes[static_cast<std::size_t>(scene)].nodes;
    } else {
        // No scene: every node that is nobody's child.
        std::vector<bool> child(model.nodes.size(), false);
        for (const auto& n : model.nodes)
            for (const int c : n.children)
                if (c >= 0 && c < static_cast<int>(child.size())) child[static_cast<std::size_t>(c)] = true;
        for (std::size_t i = 0; i < child.size(); ++i)
            if (!child[i]) roots.push_back(static_cast<int>(i));
    }
    for (const int r : roots) b.Node(r, root->transform(), 0);
    b.Clips();
    if (!asset->clips.empty()) {
        auto* set = root->AddComponent<AnimationClipSet>();
        // The set is given pointers to clips that the asset owns.
        for (const auto& c : asset->clips) set->clips.emplace_back(c.get());
    }
    if (!warn.empty()) reader.Warn(warn);
    return asset;
}

}  // namespace engine
