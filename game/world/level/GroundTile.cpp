/*
 * Applies a biome to a tile's surface and finds the path node closest to a point. SetBiome looks
 * the biome up, checks it and writes nothing until the checks have passed; the biome and the
 * copied entry then change together. The closest-node search uses the tile's own indexes and falls
 * back to one neighbour. The nodes themselves belong to the caller, who passes them as a span.
 */
#include "world/level/GroundTile.h"

#include "engine/assets/TypeRegistry.h"

#include "core/assets/AssetManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/physics/TriangleMesh.h"
#include "foundation/CollectionExt.h"
#include "world/level/PathNode.h"

#include <bit>
#include <cmath>
#include <limits>
#include <memory>

constexpr auto GroundTile::Fields() {
    using engine::Field;
    using G = GroundTile;
    return engine::FieldList(Field("type", &G::type), Field("biomeType", &G::biomeType),
                             Field("pawnSpawnPoint", &G::pawnSpawnPoint), Field("surfaceMeshFilter", &G::surfaceMeshFilter),
                             Field("surfaceMeshRenderer", &G::surfaceMeshRenderer),
                             Field("surfaceMeshCollider", &G::surfaceMeshCollider),
                             Field("neighbourGroundTiles", &G::neighbourGroundTiles),
                             Field("customNeighbourGroundTiles", &G::customNeighbourGroundTiles),
                             Field("pathNodeIndexes", &G::pathNodeIndexes));
}

void GroundTile::SetBiome(::BiomeType newBiomeType, bool visual, bool force) {
    SetBiome(newBiomeType, visual, force, nullptr);
}

void GroundTile::SetBiome(::BiomeType newBiomeType, bool visual, bool force, BiomesData* catalogue) {
    // biomeType may hold its authored value while no entry has been applied yet: a tile authored
    // as Meadows and set to Meadows without force keeps its layer and an empty AppliedBiomeData.
    if (newBiomeType == biomeType && !force) return;
    if (!catalogue)
        if (const AssetManager* manager = AssetManager::I(); manager && manager->Assets())
            catalogue = manager->Assets()->Biomes();
    const BiomeData* entry = catalogue ? catalogue->GetBiome(newBiomeType) : nullptr;
    if (!entry) {
        engine::Debug::LogErrorFormat("The tile {0} keeps its biome: {1} has no catalogue entry", name,
                                      BiomeTypeName(newBiomeType));
        return;
    }
    // Unsigned, as the bit functions require, so a mask that uses the top bit works too.
    const auto mask = static_cast<std::uint32_t>(entry->surfaceLayer);
    if (std::popcount(mask) != 1) {
        engine::Debug::LogErrorFormat("The tile {0} keeps its biome: the layer mask {1} of {2} has not exactly one bit",
                                      name, entry->surfaceLayer, BiomeTypeName(newBiomeType));
        return;
    }
    biomeType = newBiomeType;
    biomeData = *entry;
    // A mask with a single bit turns into a layer number by counting the zeros below it: 256 gives
    // layer 8. The test above has ruled out 0, which would give 32.
    if (engine::MeshCollider* collider = surfaceMeshCollider.Get())
        collider->gameObject()->SetLayer(std::countr_zero(mask));
    if (newBiomeType != ::BiomeType::Default && visual)
        if (engine::MeshRenderer* renderer = surfaceMeshRenderer.Get())
            renderer->SetSharedMaterial(entry->surfacePrimaryMaterial.Get());
}

void GroundTile::SetSurfaceMesh(engine::Mesh* mesh) {
    if (engine::MeshFilter* filter = surfaceMeshFilter.Get()) filter->SetSharedMesh(mesh);
    if (engine::MeshCollider* collider = surfaceMeshCollider.Get()) {
        if (!mesh) {
            collider->SetSharedMesh(nullptr);
            return;
        }
        // The collider gets a newly built collision mesh with the same vertices and triangles as
        // the visible surface.
        auto triangles = std::make_shared<engine::TriangleMesh>();
        triangles->vertices = mesh->Vertices();
        triangles->triangles = mesh->Triangles();
        collider->SetSharedMesh(std::move(triangles));
    }
}

void GroundTile::SetSurfaceMaterial(engine::Material* material) {
    if (engine::MeshRenderer* renderer = surfaceMeshRenderer.Get()) renderer->SetSharedMaterial(material);
}

void GroundTile::AddPathNode(int pathNodeIndex) { CollectionExt::AddIfNotContains(pathNodeIndexes, pathNodeIndex); }

GroundTile* GroundTile::GetClosestNeighbour(engine::Vector3 point) const {
    GroundTile* closest = nullptr;
    float closestSqr = std::numeric_limits<float>::max();
    for (const auto& neighbour : neighbourGroundTiles) {
        GroundTile* tile = neighbour.Get();
        // Skipping tiles without nodes is what ends the fallback in GetClosestPathNode after one
        // step.
        if (!tile || tile->pathNodeIndexes.empty()) continue;
        const float sqr = (tile->transform()->Position() - point).SqrMagnitude();
        if (sqr < closestSqr) {
            closestSqr = sqr;
            closest = tile;
        }
    }
    return closest;
}

PathNode* GroundTile::GetClosestPathNode(engine::Vector3 point, std::span<PathNode> pathNodes) const {
    if (pathNodeIndexes.empty()) {
        const GroundTile* neighbour = GetClosestNeighbour(point);
        return neighbour ? neighbour->GetClosestPathNode(point, pathNodes) : nullptr;
    }
    PathNode* closest = nullptr;
    float closestSqr = std::numeric_limits<float>::max();
    for (auto it = pathNodeIndexes.rbegin(); it != pathNodeIndexes.rend(); ++it) {
        // Indexes outside the span are skipped, so the result can be null even for a tile that has
        // indexes.
        if (*it < 0 || static_cast<std::size_t>(*it) >= pathNodes.size()) continue;
        PathNode& node = pathNodes[static_cast<std::size_t>(*it)];
        const float sqr = (node.position - point).SqrMagnitude();
        // The strict comparison on a reverse walk lets the later index win a tie. Squared
        // distances sort like real ones and need no root.
        if (sqr < closestSqr) {
            closestSqr = sqr;
            closest = &node;
        }
    }
    return closest;
}

QV_TYPE_FIELDS(GroundTile)
