#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

bool Renderer::IsDrawn() const { return enabled && gameObject()->ActiveInHierarchy(); }

std::shared_ptr<Material> Renderer::SharedMaterial() const { return materials.empty() ? nullptr : materials.front(); }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> value) {
    if (materials.empty()) {
        materials.push_back(std::move(value));
        owned.push_back(false);
    } else {
        materials.front() = std::move(value);
        owned.front() = false;
    }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> value) {
    materials = std::move(value);
    owned.assign(materials.size(), false);
}

std::shared_ptr<Material> Renderer::material() {
    if (materials.empty() || !materials.front()) return nullptr;
    if (!owned.front()) {
        auto copy = std::make_shared<Material>(*materials.front());
        copy->name += " (Instance)";
        materials.front() = std::move(copy);
        owned.front() = true;
    }
    return materials.front();
}

void Renderer::SetMaterial(std::shared_ptr<Material> value) {
    SetSharedMaterial(std::move(value));
    owned.front() = materials.front() != nullptr;
}

std::vector<std::shared_ptr<Material>> Renderer::Materials() {
    for (std::size_t i = 0; i < materials.size(); ++i) {
        if (owned[i] || !materials[i]) continue;
        auto copy = std::make_shared<Material>(*materials[i]);
        copy->name += " (Instance)";
        materials[i] = std::move(copy);
        owned[i] = true;
    }
    return materials;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> value) {
    materials = std::move(value);
    owned.assign(materials.size(), true);
    for (std::size_t i = 0; i < materials.size(); ++i) owned[i] = materials[i] != nullptr;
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
