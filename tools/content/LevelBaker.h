#pragma once
// Bakes a planet's ground for its level template from a hand-written bake description (see
// tools/README.md): the hex-sphere tiles with a biome each (sea, shore, land, hills, mountains by
// a seeded noise), each tile's pose with its up along the surface normal, its neighbours and its
// spawn point, the surface path nodes and their links as the ground-tile authoring step places
// them (Fibonacci directions, a sphere cast onto the tiles of ground biomes, links measured in the
// tile's horizontal plane), and the player's spawn points. It writes:
//   "<Planet>Level"   the level template (prefab document): Level, Planet, GroundTile components
//   "<Planet>GroundModel"  the tiles' terrain as a model (one node per tile, in the tiles' poses)
//   "<Planet>WaterModel"   the sea's surface as a model
//   "<Planet>Sky"     the sky texture
// Hand-written level elements listed in the description are placed on their tiles and added to
// the template and to the level's element objects.

#include "ContentOutput.h"
#include "Model.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace content {

struct BakedTile {
    int index = 0;
    bool hexagon = true;
    int biome = 0;
    float height = 0;          // of the top face above the planet's radius
    int layer = 0;             // the collision layer of its surface
    bool hasColor = false;     // a top colour of its own rather than its biome's
    Color color;
    Vector3 position;          // the top face's centre (engine space, planet at the origin)
    Quaternion rotation;       // up along the normal, forward toward the first corner
    std::vector<Vector3> top;  // corners of the top face in the tile's local space, clockwise
    std::vector<int> neighbours;
    std::vector<int> pathNodes;
};

struct BakedNode {
    Vector3 position;
    int tile = 0;
    std::vector<int> neighbours;
};

struct BakedPlanet {
    std::string key;
    float radius = 25;
    std::vector<BakedTile> tiles;
    std::vector<BakedNode> nodes;
    int spawnTile = 0;
    std::vector<int> spawnTiles;
};

// Bakes from a description; false (with a message) when the description is not usable.
bool BakePlanet(const nlohmann::json& description, BakedPlanet& planet, std::string& error);

// Bakes and writes everything of one planet.
bool WritePlanet(ContentOutput& out, const nlohmann::json& description, std::string& error);

// The model of the ground (glTF coordinates) and the water.
Model GroundModel(const BakedPlanet& planet);

}  // namespace content
