/*
 * Dresses a prop for an environment and sets its rotation. SetCurrentSkin picks the environment,
 * the EnvironmentData overload turns it into an asset address and finds the loaded asset, and the
 * remaining overloads reduce that asset to a list of skin parts. The span overload does the actual
 * work, matching skin parts to the prop's own parts by index, so the order of both lists matters.
 */
#include "world/level/Prop.h"

#include "engine/assets/TypeRegistry.h"

#include "core/assets/AssetManager.h"
#include "engine/core/Debug.h"
#include "world/level/EnvironmentManager.h"

#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TriangleMesh.h"

#include <memory>

constexpr auto Prop::PropPart::Fields() {
    using engine::Field;
    return engine::FieldList(Field("meshRenderer", &PropPart::meshRenderer), Field("meshFilter", &PropPart::meshFilter),
                             Field("collider", &PropPart::collider));
}

constexpr auto Prop::Fields() {
    using engine::Field;
    return engine::FieldList(Field("key", &Prop::key), Field("environment", &Prop::environment),
                             Field("partObjects", &Prop::partObjects), Field("randomRotationX", &Prop::randomRotationX),
                             Field("randomRotationY", &Prop::randomRotationY),
                             Field("randomRotationZ", &Prop::randomRotationZ), Field("parts", &Prop::parts));
}

void Prop::SetSkin(const PropSkinData* propSkinData) {
    if (propSkinData) SetSkin(propSkinData->parts);
}

void Prop::SetSkin(std::span<const PropSkinPart> skinParts) {
    // Only indexes present in both lists are touched: with 4 parts and 3 skin parts, the fourth
    // part keeps its current look.
    const std::size_t count = std::min(parts.size(), skinParts.size());
    for (std::size_t i = 0; i < count; ++i) {
        const PropSkinPart& skin = skinParts[i];
        PropPart& part = parts[i];
        // Mesh and material are applied independently, so a skin part that lacks one leaves that
        // side of the prop part as it was.
        if (engine::Mesh* mesh = skin.mesh.Get()) {
            if (engine::MeshFilter* filter = part.meshFilter.Get()) filter->SetSharedMesh(mesh);
            // Only a mesh collider follows the new mesh; a collider of another kind keeps its own
            // shape.
            if (auto* meshCollider = dynamic_cast<engine::MeshCollider*>(part.collider.Get())) {
                auto triangles = std::make_shared<engine::TriangleMesh>();
                triangles->vertices = mesh->Vertices();
                triangles->triangles = mesh->Triangles();
                meshCollider->SetSharedMesh(std::move(triangles));
            }
        }
        // The single skin material fills every slot the renderer already has, so a renderer with 3
        // slots gets it 3 times.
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
    // Each enabled axis asks its range for a random angle, in the order x, y, z. Changing that
    // order would change which angle each axis gets from a seeded sequence.
    const float x = angle(randomRotationX, current.x);
    const float y = angle(randomRotationY, current.y);
    const float z = angle(randomRotationZ, current.z);
    transform()->SetEulerAngles(engine::Vector3{x, y, z});
}

void Prop::SetCurrentSkin() {
    const EnvironmentManager* manager = EnvironmentManager::I();
    // Without a manager the environment is null, which the overload below resolves to the default
    // key.
    SetSkin(manager ? manager->LevelCurrentEnvironmentData() : nullptr);
}

void Prop::SetSkin(EnvironmentData* environmentData) {
    environment = engine::Ref<EnvironmentData>(environmentData);
    const AssetManager* manager = AssetManager::I();
    const std::string defaultKey =
        manager && manager->Assets() ? manager->Assets()->DefaultEnvironmentKey() : AssetData{}.defaultEnvironmentKey;
    // An environment with an empty key is treated like no environment at all.
    const std::string environmentKey = environmentData && !environmentData->Key().empty() ? environmentData->Key() : defaultKey;

    // The keys are joined with no separator, so "forest" and "rock" give "forestrock".
    std::string address = environmentKey + key;
    auto location = AssetManager::AssetAddressToLocation(address, false);
    if (!location) {
        const EnvironmentManager* environments = EnvironmentManager::I();
        if (environments && environments->LogMissingPropSkins()) engine::Debug::LogError("Prop Skin not found " + address);
        address = defaultKey + key;
        location = AssetManager::AssetAddressToLocation(address, false);
        // With neither address known, the parts stay unchanged, although the environment field
        // already holds the new value.
        if (!location) return;
    }
    const auto& loaded = AssetManager::LoadedAssets();
    const auto found = loaded.find(*location);
    // This only looks among assets already loaded and starts no load. An absent entry gives null,
    // fails both casts below and ends in the error branch, as does an asset of another type.
    const engine::Object* asset = found == loaded.end() ? nullptr : found->second.Result();
    if (const auto* skin = dynamic_cast<const PropSkinData*>(asset)) {
        SetSkin(skin);
    } else if (const auto* model = dynamic_cast<const engine::GameObject*>(asset)) {
        SetSkin(PropSkinData::PartsOf(*model));
    } else {
        engine::Debug::LogError("Prop Skin has not been not loaded " + address);
    }
}

QV_TYPE_FIELDS(Prop)
