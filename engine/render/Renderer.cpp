#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

bool Renderer::IsDrawn() const { return enabled && gameObject()->ActiveInHierarchy(); }

void Renderer::Assign(Slot& slot, Material* value) {
    if (slot.copy && slot.copy.get() != value) slot.copy.reset();  // frees a copy no longer held
    slot.material = Ref<Material>(value);
}

Material* Renderer::SharedMaterial() const { return slots.empty() ? nullptr : slots.front().material.Get(); }

void Renderer::SetSharedMaterial(Material* value) {
    if (slots.empty()) slots.emplace_back();
    Assign(slots.front(), value);
}

std::vector<Material*> Renderer::SharedMaterials() const {
    std::vector<Material*> out;
    out.reserve(slots.size());
    for (const Slot& s : slots) out.push_back(s.material.Get());
    return out;
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& value) {
    // Copies of this renderer's that the new list keeps stay alive.
    std::vector<Slot> next(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        next[i].material = Ref<Material>(value[i]);
        for (Slot& old : slots)
            if (old.copy && old.copy.get() == value[i]) next[i].copy = std::move(old.copy);
    }
    slots = std::move(next);
}

Material* Renderer::OwnCopy(Slot& slot) {
    Material* shared = slot.material.Get();
    if (!shared) return nullptr;
    if (slot.copy.get() == shared) return shared;
    auto copy = std::make_unique<Material>(*shared);
    copy->name += " (Instance)";
    slot.material = Ref<Material>(copy.get());
    slot.copy = std::move(copy);
    return slot.copy.get();
}

Material* Renderer::material() { return slots.empty() ? nullptr : OwnCopy(slots.front()); }

std::vector<Material*> Renderer::Materials() {
    std::vector<Material*> out;
    out.reserve(slots.size());
    for (Slot& s : slots) out.push_back(OwnCopy(s));
    return out;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& value) { block = value; }

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& value, int materialIndex) {
    if (materialIndex < 0) return;
    const auto index = static_cast<std::size_t>(materialIndex);
    if (index >= blocks.size()) {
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
    Bounds world(m.MultiplyPoint3x4(c), Vector3::Zero());
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner{c.x + ((i & 1) ? e.x : -e.x), c.y + ((i & 2) ? e.y : -e.y), c.z + ((i & 4) ? e.z : -e.z)};
        world.Encapsulate(m.MultiplyPoint3x4(corner));
    }
    return world;
}

}  // namespace engine
