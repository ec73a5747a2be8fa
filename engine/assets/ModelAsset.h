#pragma once
// A model read from a glTF 2.0 binary file (".glb"): the meshes, materials, textures and
// animation clips it holds, and a template of game objects for its node hierarchy.
//
// The template's root is named after the model; below it one object per node (named after the
// node, "Node N" when it has none) with the node's local position, rotation and scale, a
// MeshFilter and MeshRenderer where the node has a mesh (one sub-mesh and material per
// primitive), and on the root an AnimationClipSet with the model's animations as clips (named
// after the animations; a channel's path is the chain of node names below the root).
//
// glTF is right-handed; the engine is left-handed, so x is mirrored: positions and normals
// (-x, y, z), rotations (x, -y, -z, w), and each triangle's last two indices swap so that its front
// stays on the side its normals face. Texture rows run from the bottom, so
// v becomes 1 - v. Materials: "Standard" (lit), or "Unlit" with KHR_materials_unlit; the base
// colour factor is "_Color", the base colour texture "_MainTex"; alpha mode BLEND enables the
// "TRANSPARENCY" keyword. Vertex colours (COLOR_0) are kept on the mesh and tint what is drawn.
//
// Damaged or unsupported files fail with the reason (nothing is made). Parts that cannot be read
// (a primitive that is not triangles, an attribute out of its buffer) are left out with a
// warning naming the model.

#include "engine/animation/AnimationClip.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// A .glb read and checked, its images decoded, before anything is made of it: the part of a load
// that may run on the load worker (it touches no engine state and logs nothing).
class ModelFile {
public:
    ModelFile();
    ~ModelFile();
    ModelFile(ModelFile&&) noexcept;
    ModelFile& operator=(ModelFile&&) noexcept;

    // False, with the reason, when the bytes are not a glTF binary this engine can use.
    static bool Read(std::span<const std::uint8_t> bytes, ModelFile& out, std::string& error);
    bool IsRead() const { return data != nullptr; }

private:
    friend class ModelAsset;
    struct Data;
    std::unique_ptr<Data> data;
};

class ModelAsset : public Object {
public:
    explicit ModelAsset(std::string modelName) : Object(std::move(modelName)) {}

    std::vector<std::unique_ptr<Mesh>> meshes;
    std::vector<std::unique_ptr<Material>> materials;
    std::vector<std::unique_ptr<Texture2D>> textures;
    std::vector<std::unique_ptr<AnimationClip>> clips;

    // Reads a .glb and builds its template under `parent` (null: a root object). Null, with the
    // reason in `error`, when the file cannot be read; `root` is then null too.
    static std::unique_ptr<ModelAsset> Load(std::span<const std::uint8_t> bytes, const std::string& name,
                                            Transform* parent, GameObject*& root, std::string& error);
    // Makes the assets and the template of a file read before (main thread); the file is used up.
    static std::unique_ptr<ModelAsset> Build(ModelFile& file, const std::string& name, Transform* parent, GameObject*& root,
                                             std::string& error);

    const AnimationClip* FindClip(std::string_view clipName) const;
};

}  // namespace engine
