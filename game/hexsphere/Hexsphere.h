#pragma once
// A planet of hexagonal tiles and exactly twelve pentagons: a regular icosahedron subdivided
// `detailLevel` times and pushed onto a sphere, with one tile around every vertex made from the
// incentres of the triangles that meet there. It is built either as one combined mesh or as one
// scene object per tile (`Tile`) with colliders, neighbour lists and group materials.

#include "hexsphere/MeshTriangle.h"
#include "hexsphere/Tile.h"
#include "hexsphere/TileColliderType.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <vector>

class HexsphereLayout;
class NavigationManager;

class Hexsphere : public engine::Behaviour {
public:
    // Every planet that has started, in start order.
    static inline std::vector<engine::Ref<Hexsphere>> planetInstances;
    // Next planet number.
    static inline int Planet_ID = 0;

    // Should this planet build itself when the game enters Play Mode?
    bool generateOnPlay = false;
    // One combined mesh instead of tile objects.
    bool GenerateAsSingleMesh = false;
    // Tiles face the centre of the sphere (for a planet seen from inside).
    bool Invert = false;
    // Receives the tile list.
    engine::Ref<NavigationManager> navManager;
    bool GenerateTileColliders = true;
    // Which collider (the type is named from the global scope, as the field takes its name).
    ::TileColliderType TileColliderType = ::TileColliderType::Mesh;
    int TileCount = 0;
    // Number of subdivisions, kept within 0..5.
    int detailLevel = 0;
    // Radius of the vertex sphere.
    int tileScale = 1;
    // Material of each tile group for flat and extruded hexagons and pentagons; the length of
    // GroupMaterials_Hex is the number of groups.
    std::vector<engine::Ref<engine::Material>> GroupMaterials_Hex;
    std::vector<engine::Ref<engine::Material>> GroupMaterials_Pent;
    std::vector<engine::Ref<engine::Material>> GroupMaterials_HexExtruded;
    std::vector<engine::Ref<engine::Material>> GroupMaterials_PentExtruded;
    // Uniform scale of the planet, used when tiles are extruded.
    float planetScale = 1;
    // Vertices and triangle list of the subdivided icosahedron.
    std::vector<engine::Vector3> vectors;
    std::vector<int> indices;
    std::vector<engine::Ref<Tile>> tiles;
    bool tilesGenerated = false;

    // Builds the planet at the world origin without rotation, then puts it back where it was.
    void BuildPlanet();

    // Gives every tile a random group (one draw each, in tile order); group 2 is not navigable.
    void generateRandomRegions();
    void removeTileColliders();
    void setWorldScale(float scale);
    // Destroys every tile at once and returns the planet to its unbuilt state.
    void deleteTiles();
    // The angle between a and b in degrees, negative when a x b points against planeNorm.
    static float SignedAngle(engine::Vector3 a, engine::Vector3 b, engine::Vector3 planeNorm);

protected:
    void Start() override;

private:
    // One tile object around `center` from the triangles that meet there.
    Tile* CreateTile(engine::Vector3 center, const std::vector<MeshTriangle>& adjacentTris);
    // Appends one tile to the lists of the combined mesh.
    void GenerateTileSubMesh(const std::vector<MeshTriangle>& adjacentTris, std::vector<engine::Vector3>& vertices,
                             std::vector<int>& triangles, std::vector<engine::Vector3>& normals,
                             engine::Transform* helper);
    void BuildSingleMesh(const HexsphereLayout& layout);
    void BuildTiles(const HexsphereLayout& layout);

    int planetId = 0;
    // The combined mesh of a single-mesh build; the planet's filter refers to it.
    std::unique_ptr<engine::Mesh> combinedMesh;
};
