/*
 * Implements what renderers have in common: membership in a global list, a shared draw-state
 * counter, material slots and property blocks. Construction joins the list, and destruction or
 * static batching leaves it. These steps advance the counter, as do changes of enabling, hierarchy
 * activity and layer, while changes of materials and property blocks do not. The materials list
 * refers to what is drawn, and the parallel copies list owns the private instances among them.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

detail::SlotList<Renderer>& detail::AllRenderers() {
    static auto* list = new SlotList<Renderer>();  // outlives every static object
    return *list;
}

namespace {
std::uint64_t drawStateVersion = 0;
}  // namespace

Renderer::Renderer(RendererKind kind) : kind(kind) {
    detail::AllRenderers().Add(this, drawSlot);
    ++drawStateVersion;
}

Renderer::~Renderer() {
    detail::AllRenderers().Remove(drawSlot);
    ++drawStateVersion;
}

std::uint64_t Renderer::DrawStateVersion() { return drawStateVersion; }

void Renderer::SetEnabled(bool value) {
    // Setting the same value again must not advance the counter, or readers would see a change
    // where there is none.
    if (enabled == value) return;
    enabled = value;
    ++drawStateVersion;
}

void Renderer::HierarchyActiveChanged() { ++drawStateVersion; }
void Renderer::LayerChanged() { ++drawStateVersion; }

void Renderer::MarkStaticBatched() {
    staticBatched = true;
    // The destructor calls Remove with the same drawSlot again, so Remove has to accept a slot
    // already taken out.
    detail::AllRenderers().Remove(drawSlot);
    ++drawStateVersion;
}
std::size_t Renderer::Count() { return detail::AllRenderers().Count(); }

bool Renderer::IsDrawn() const { return enabled && gameObject()->ActiveInHierarchy(); }

// Restores the rule that copies[i] is either empty or owns the very material that slot i holds. If
// slots 0 and 1 both hold a copy owned by slot 0 and slot 0 gets another material, ownership
// passes to slot 1 instead of freeing a material still in use.
void Renderer::Tidy() {
    copies.resize(materials.size());
    for (std::size_t i = 0; i < materials.size(); ++i)
        if (copies[i] && copies[i].get() != materials[i].Get()) {
            // A copy another slot now holds moves there; one no slot holds is freed.
            for (std::size_t j = 0; j < materials.size(); ++j)
                if (j != i && !copies[j] && materials[j].Get() == copies[i].get()) copies[j] = std::move(copies[i]);
            copies[i].reset();
        }
}

Material* Renderer::SharedMaterial() const { return materials.empty() ? nullptr : materials.front().Get(); }

void Renderer::SetSharedMaterial(Material* value) {
    if (materials.empty()) materials.emplace_back();
    materials.front() = Ref<Material>(value);
    // Has to follow the write above, because Tidy judges the copies by what the slots hold now.
    // Setting the renderer's own copy again therefore keeps it alive.
    Tidy();
}

std::vector<Material*> Renderer::SharedMaterials() const {
    std::vector<Material*> out;
    out.reserve(materials.size());
    for (const auto& m : materials) out.push_back(m.Get());
    return out;
}

Material* Renderer::SharedMaterialFor(int slot) const {
    if (materials.empty()) return nullptr;
    // Out-of-range slots go to the nearest end: with two materials, slot 5 gets the second and
    // slot -1 the first.
    const std::size_t i = slot < 0 ? 0 : std::min(static_cast<std::size_t>(slot), materials.size() - 1);
    return materials[i].Get();
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& value) {
    // Copies of this renderer's that the new list keeps stay alive.
    std::vector<Ref<Material>> next(value.begin(), value.end());
    std::vector<std::unique_ptr<Material>> kept(value.size());
    for (std::size_t i = 0; i < value.size(); ++i)
        for (auto& copy : copies)
            if (copy && copy.get() == value[i]) kept[i] = std::move(copy);
    materials = std::move(next);
    // Frees the copies that the new list dropped. One listed twice belongs to the first slot
    // naming it, as the move leaves nothing for the second.
    copies = std::move(kept);
}

Material* Renderer::OwnCopy(std::size_t slot) {
    // Also makes copies as long as materials, so the index below is valid. The slot itself must
    // exist, which the callers see to.
    Tidy();
    Material* shared = materials[slot].Get();
    if (!shared) return nullptr;
    if (copies[slot].get() == shared) return shared;
    auto copy = std::make_unique<Material>(*shared);
    copy->name += " (Instance)";
    // From here on the shared getters answer the copy too, and the next call finds it already
    // owned and makes no other.
    materials[slot] = Ref<Material>(copy.get());
    copies[slot] = std::move(copy);
    return copies[slot].get();
}

Material* Renderer::material() { return materials.empty() ? nullptr : OwnCopy(0); }

// Slots that share one material end up with a separate copy each.
std::vector<Material*> Renderer::Materials() {
    std::vector<Material*> out;
    out.reserve(materials.size());
    for (std::size_t i = 0; i < materials.size(); ++i) out.push_back(OwnCopy(i));
    return out;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& value) { block = value; }

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& value, int materialIndex) {
    if (materialIndex < 0) return;
    const auto index = static_cast<std::size_t>(materialIndex);
    if (index >= blocks.size()) {
        // An empty block past the end would change nothing, so the list doesn't grow for it.
        // Within the list, an empty block replaces the old one and so removes its values.
        if (value.IsEmpty()) return;
        blocks.resize(index + 1);
    }
    blocks[index] = value;
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out) const { out = block; }

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out, int materialIndex) const {
    if (materialIndex >= 0 && static_cast<std::size_t>(materialIndex) < blocks.size())
        out = blocks[static_cast<std::size_t>(materialIndex)];
    else
        out.Clear();
}

bool Renderer::HasPropertyBlock() const {
    if (!block.IsEmpty()) return true;
    for (const auto& b : blocks)
        if (!b.IsEmpty()) return true;
    return false;
}

Bounds Renderer::WorldBounds() const {
    const Bounds local = LocalBounds();
    const Matrix4x4& m = transform()->LocalToWorldMatrix();
    const Vector3 c = local.center, e = local.extents;
    // Starts as a point at the transformed centre, which lies among the transformed corners and so
    // doesn't enlarge the result.
    Bounds world(m.MultiplyPoint3x4(c), Vector3::Zero());
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the signs: i = 5 gives +x, -y, +z. All eight corners are
        // needed because a rotation can make any of them the outermost; a box with extents of 1
        // turned 45 degrees about z reaches about 1.414 along x and y.
        const Vector3 corner{c.x + ((i & 1) ? e.x : -e.x), c.y + ((i & 2) ? e.y : -e.y), c.z + ((i & 4) ? e.z : -e.z)};
        world.Encapsulate(m.MultiplyPoint3x4(corner));
    }
    return world;
}

}  // namespace engine
