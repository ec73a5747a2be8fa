#pragma once
// Base of the components that draw something: its materials (one per sub-mesh), property blocks
// laid over them, shadow settings, sorting and world bounds.
//
// Shared materials are the assets as they are; material() / Materials() give the renderer its
// own copies (made at the first call, named "<name> (Instance)", kept until a shared material is
// set again), so that changing them touches no other renderer.

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"

#include <memory>
#include <vector>

namespace engine {

class StaticBatching;

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

class Renderer : public Component {
public:
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    int sortingOrder = 0;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value) { enabled = value; }
    // Enabled and on an object active in the hierarchy.
    bool IsDrawn() const;

    // The first shared material (null when there is none).
    std::shared_ptr<Material> SharedMaterial() const;
    // Replaces the first slot (adding one when there is none).
    void SetSharedMaterial(std::shared_ptr<Material> value);
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> value);

    // The renderer's own copy of its first material (null when there is none).
    std::shared_ptr<Material> material();
    // Sets the first slot to a material the renderer then counts as its own.
    void SetMaterial(std::shared_ptr<Material> value);
    std::vector<std::shared_ptr<Material>> Materials();
    void SetMaterials(std::vector<std::shared_ptr<Material>> value);

    // A block for every material; an empty block removes it.
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    // A block for one material index (over the renderer's block); an empty block removes it.
    void SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex);
    void GetPropertyBlock(MaterialPropertyBlock& out) const;
    void GetPropertyBlock(MaterialPropertyBlock& out, int materialIndex) const;
    bool HasPropertyBlock() const;

    // Axis-aligned box around what it draws, in world space and in its object's space.
    Bounds bounds() const { return WorldBounds(); }
    Bounds localBounds() const { return LocalBounds(); }

    bool IsPartOfStaticBatch() const { return staticBatched; }

protected:
    Renderer() = default;

    virtual Bounds LocalBounds() const { return {}; }
    // The local box carried through the transform (its eight corners); renderers that keep world
    // positions override it.
    virtual Bounds WorldBounds() const;

private:
    friend class StaticBatching;

    std::vector<std::shared_ptr<Material>> materials;
    std::vector<bool> owned;  // parallel: the slot holds this renderer's own copy
    MaterialPropertyBlock block;
    std::vector<MaterialPropertyBlock> blocks;  // by material index
    bool enabled = true;
    bool staticBatched = false;
};

}  // namespace engine
