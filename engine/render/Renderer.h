#pragma once
// Base of the components that draw something: its materials (one per sub-mesh), property blocks
// laid over them, shadow settings, sorting and world bounds.
//
// Shared materials are the assets as they are, held by weak handles (a freed material reads as
// null). material() / Materials() give the renderer its own copies, made at the first call and
// named "<name> (Instance)", so that changing them touches no other renderer. The renderer owns
// those copies: one lives while a slot of this renderer holds it (other renderers may be given it
// as their shared material meanwhile) and is freed when the slot is set to something else or the
// renderer goes.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/SlotList.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class StaticBatching;

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

// What a renderer draws, so the drawing code can sort renderers without casting each one.
enum class RendererKind : std::uint8_t { Other, Mesh, Sprite, Line, Trail };

class Renderer : public Component {
public:
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    int sortingOrder = 0;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled and on an object active in the hierarchy.
    bool IsDrawn() const;

    // The first shared material (null when there is none).
    Material* SharedMaterial() const;
    // Replaces the first slot (adding one when there is none).
    void SetSharedMaterial(Material* value);
    std::vector<Material*> SharedMaterials() const;
    // The shared material in that slot, the last one for a slot past the end (null when none).
    Material* SharedMaterialFor(int slot) const;
    void SetSharedMaterials(const std::vector<Material*>& value);
    int MaterialCount() const { return static_cast<int>(materials.size()); }

    // The renderer's own copy of its first material (null when there is none).
    Material* material();
    // The renderer's own copies of all its materials.
    std::vector<Material*> Materials();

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
    RendererKind Kind() const { return kind; }

    // Moves on whenever a renderer's enabled state, its object's activity or layer changes, or a
    // renderer goes: what was found drawn stays drawn while it stays the same.
    static std::uint64_t DrawStateVersion();

    // Authored fields (documents name the shared materials by address).
    static constexpr auto Fields() {
        using R = Renderer;
        return FieldList(Field("enabled", &R::enabled), Field("materials", &R::materials),
                         Field("shadowCastingMode", &R::shadowCastingMode), Field("receiveShadows", &R::receiveShadows),
                         Field("sortingOrder", &R::sortingOrder));
    }

    // Every renderer that exists and is not part of a static batch (a batch draws those), for the
    // drawing code (which draws the ones IsDrawn() and skips
    // the rest), in the order they were made.
    template <class Fn>
    static void ForEach(Fn&& fn);
    static std::size_t Count();

    ~Renderer() override;

protected:
    explicit Renderer(RendererKind kind = RendererKind::Other);

    void HierarchyActiveChanged() override;
    void LayerChanged() override;

    virtual Bounds LocalBounds() const { return {}; }
    // The local box carried through the transform (its eight corners); renderers that keep world
    // positions override it.
    virtual Bounds WorldBounds() const;

private:
    friend class StaticBatching;

    // Taken into a static batch: the batch draws it, the walk over renderers leaves it out.
    void MarkStaticBatched();
    // Lines the copies up with the materials and frees copies their slot no longer holds.
    void Tidy();
    Material* OwnCopy(std::size_t slot);

    std::vector<Ref<Material>> materials;
    std::vector<std::unique_ptr<Material>> copies;  // parallel: this renderer's own copy in the slot
    MaterialPropertyBlock block;
    std::vector<MaterialPropertyBlock> blocks;  // by material index
    bool enabled = true;
    bool staticBatched = false;
    RendererKind kind;
    int drawSlot = -1;
};

namespace detail {
SlotList<Renderer>& AllRenderers();
}

template <class Fn>
void Renderer::ForEach(Fn&& fn) {
    detail::AllRenderers().ForEach(fn);
}

}  // namespace engine
