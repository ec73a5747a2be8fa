#include "world/level/Prop.h"

#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TriangleMesh.h"

#include <memory>

void Prop::SetSkin(const PropSkinData* propSkinData) {
    if (!propSkinData) return;
    const std::size_t count = std::min(parts.size(), propSkinData->parts.size());
    for (std::size_t i = 0; i < count; ++i) {
        const PropSkinPart& skin = propSkinData->parts[i];
        PropPart& part = parts[i];
        if (engine::Mesh* mesh = skin.mesh.Get()) {
            if (engine::MeshFilter* filter = part.meshFilter.Get()) filter->SetSharedMesh(mesh);
            if (auto* meshCollider = dynamic_cast<engine::MeshCollider*>(part.collider.Get())) {
                auto triangles = std::make_shared<engine::TriangleMesh>();
                triangles->vertices = mesh->Vertices();
                triangles->triangles = mesh->Triangles();
                meshCollider->SetSharedMesh(std::move(triangles));
            }
        }
        if (engine::Material* material = skin.material.Get())
            if (engine::MeshRenderer* renderer = part.meshRenderer.Get())
                renderer->SetSharedMaterials(std::vector<engine::Material*>(static_cast<std::size_t>(renderer->MaterialCount()), material));
    }
}

void Prop::ToggleColliders(bool enable) {
    for (PropPart& part : parts)
        if (engine::Collider* collider = part.collider.Get()) collider->SetEnabled(enable);
}

void Prop::SetOrientation() {
    const engine::Vector3 current = transform()->EulerAngles();
    const auto angle = [](const Optional<RangeF>& range, float fallback) {
        return range.Enabled() ? range.Value().GetRandom() : fallback;
    };
    const float x = angle(randomRotationX, current.x);
    const float y = angle(randomRotationY, current.y);
    const float z = angle(randomRotationZ, current.z);
    transform()->SetEulerAngles(engine::Vector3{x, y, z});
}
