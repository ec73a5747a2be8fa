#pragma once
// One hexagonal or pentagonal tile of a planet's ground: its biome (which sets the collision
// layer of its surface and optionally its material), its neighbours, the spawn point for pawns
// placed on it and the indexes of the path nodes that lie on it. Everything but the applied biome
// is authored data, written when the level template is baked.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/math/Vector3.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "world/level/BiomeType.h"
#include "world/level/BiomesData.h"
#include "world/level/GroundTileType.h"

#include <optional>
#include <span>
#include <vector>

struct PathNode;

class GroundTile : public engine::Behaviour {
public:
    GroundTileType type = GroundTileType::Hexagon;
    ::BiomeType biomeType = ::BiomeType::Meadows;
    engine::Ref<engine::Transform> pawnSpawnPoint;
    engine::Ref<engine::MeshFilter> surfaceMeshFilter;
    engine::Ref<engine::MeshRenderer> surfaceMeshRenderer;
    engine::Ref<engine::MeshCollider> surfaceMeshCollider;
    std::vector<engine::Ref<GroundTile>> neighbourGroundTiles;
    std::vector<engine::Ref<GroundTile>> customNeighbourGroundTiles;  // authoring input only
    std::vector<int> pathNodeIndexes;  // into the level's path-node array, without duplicates

    GroundTileType Type() const { return type; }
    ::BiomeType BiomeType() const { return biomeType; }
    engine::Transform* PawnSpawnPoint() const { return pawnSpawnPoint.Get(); }
    engine::MeshFilter* SurfaceMeshFilter() const { return surfaceMeshFilter.Get(); }
    engine::MeshRenderer* SurfaceMeshRenderer() const { return surfaceMeshRenderer.Get(); }
    engine::MeshCollider* SurfaceMeshCollider() const { return surfaceMeshCollider.Get(); }
    const std::vector<engine::Ref<GroundTile>>& NeighbourGroundTiles() const { return neighbourGroundTiles; }
    const std::vector<int>& PathNodeIndexes() const { return pathNodeIndexes; }
    // The catalogue entry of the biome last applied by SetBiome (none before).
    const std::optional<BiomeData>& AppliedBiomeData() const { return biomeData; }

    // Applies a biome from the asset data's biome catalogue: the surface collider's object moves
    // to the biome's layer and, unless the biome is Default, with `visual` the renderer takes the
    // biome's material. The same biome again does nothing unless forced. A biome without catalogue
    // entry, or whose layer mask has not exactly one bit, is logged and changes nothing.
    void SetBiome(::BiomeType newBiomeType, bool visual, bool force);
    // As above, with the catalogue given (the one of the asset data when null).
    void SetBiome(::BiomeType newBiomeType, bool visual, bool force, BiomesData* catalogue);

    // Authoring: the same mesh to the surface filter and collider; the surface material.
    void SetSurfaceMesh(engine::Mesh* mesh);
    void SetSurfaceMaterial(engine::Material* material);

    void AddPathNode(int pathNodeIndex);
    void ClearPathNodes() { pathNodeIndexes.clear(); }

    // Among the neighbours that have path nodes, the one closest to the point (the first of
    // equally close ones); null when none has nodes.
    GroundTile* GetClosestNeighbour(engine::Vector3 point) const;
    // The node of this tile closest to the point (the later of equally close ones), or, when the
    // tile has none, that of the closest neighbour with nodes; null when there is none.
    PathNode* GetClosestPathNode(engine::Vector3 point, std::span<PathNode> pathNodes) const;

    static constexpr auto Fields();  // listed in GroundTile.cpp
    using FieldsInSource = void;

private:
    std::optional<BiomeData> biomeData;
};
