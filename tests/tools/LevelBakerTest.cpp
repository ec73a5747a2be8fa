// The baked ground of a planet: tiles with biomes, poses and neighbours, path nodes on ground
// tiles only with links measured in the tile's plane, spawn tiles, and the same bake every time.
#include "GlbCheck.h"

#include "content/ContentOutput.h"
#include "content/GlbWriter.h"
#include "content/LevelBaker.h"

#include "engine/io/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

using namespace content;

namespace {

// Bakes one small planet description and checks the result twice: in memory after BakePlanet,
// where tiles and path nodes must agree with each other, and on disk after WritePlanet, where the
// files are read back from temporary folders. Description supplies the valid input, and the
// refusal and override tests change one key of a copy so that only this key can cause the outcome.
// A refused bake returns false and leaves its reason in the error string. The element's component
// id 6 is also the target of its own "partner" field, which the document test uses to follow
// renumbering.
nlohmann::json Description(int detail = 2, float radius = 12) {
    return {{"planet", "Tiny"},       {"detailLevel", detail}, {"radius", radius}, {"seed", 3},
            {"landFraction", 0.6},    {"pathNodeCount", 1500}, {"neighbourNodeRange", 2}, {"spawnPoints", 3},
            {"elements", nlohmann::json::array({{{"direction", {1, 0, 0}}, {"turn", 90},
                                                 {"object", {{"id", 5}, {"name", "Marker"},
                                                             {"components", {{{"id", 6}, {"type", "Spinner"},
                                                                              {"fields", {{"partner", {{"id", 6}}}}}}}}}}}})}};
}

TEST(LevelBaker, TilesKnowTheirBiomeUpNeighboursAndNodes) {
    BakedPlanet planet;
    std::string error;
    ASSERT_TRUE(BakePlanet(Description(), planet, error)) << error;
    // An icosahedral sphere subdivided twice has 10 * 4^2 + 2 = 162 cells, of which 12 are
    // pentagons at any level.
    ASSERT_EQ(planet.tiles.size(), 162u);
    int pentagons = 0;
    std::set<int> biomes;
    for (const BakedTile& tile : planet.tiles) {
        pentagons += tile.hexagon ? 0 : 1;
        biomes.insert(tile.biome);
        EXPECT_EQ(tile.top.size(), tile.hexagon ? 6u : 5u);
        // One neighbour across each side of the tile.
        EXPECT_EQ(tile.neighbours.size(), tile.top.size());
        // Local up along the surface normal, the top face at the radius plus the biome's height.
        const Vector3 up = tile.rotation * Vector3::Up();
        // Both vectors have unit length, so a dot product of 1 means they point the same way.
        EXPECT_NEAR(Vector3::Dot(up, tile.position.Normalized()), 1.0f, 1e-3f) << tile.index;
        // The 12 is the default radius of Description. Projecting the position on the tile's up
        // gives the distance of its top face from the planet's centre.
        EXPECT_NEAR(Vector3::Dot(up, tile.position), 12 + tile.height, 1e-3f);
        for (int n : tile.neighbours) {
            const auto& back = planet.tiles[static_cast<std::size_t>(n)].neighbours;
            // Neighbourhood has to be mutual: if this tile lists n, then n lists this tile.
            EXPECT_NE(std::find(back.begin(), back.end(), tile.index), back.end()) << tile.index << " " << n;
        }
        // Sea tiles carry no nodes; a tile lists each node once.
        if (tile.biome == 7) {
            EXPECT_TRUE(tile.pathNodes.empty());
        }
        // The set drops repeats, so the sizes match only when no node is listed twice.
        EXPECT_EQ(std::set<int>(tile.pathNodes.begin(), tile.pathNodes.end()).size(), tile.pathNodes.size());
    }
    EXPECT_EQ(pentagons, 12);
    // The comparison is exact, so a missing biome fails as well as an extra one. The checks around
    // it treat 7 as sea and 47 as shore. A change to the seed or land fraction in Description can
    // change this set.
    EXPECT_EQ(biomes, (std::set<int>{0, 1, 2, 7, 47}));
    // Shore is land beside the sea.
    for (const BakedTile& tile : planet.tiles)
        if (tile.biome == 47) {
            bool bySea = false;
            for (int n : tile.neighbours) bySea = bySea || planet.tiles[static_cast<std::size_t>(n)].biome == 7;
            EXPECT_TRUE(bySea) << tile.index;
        }
    // Fewer nodes than the 1500 asked for are accepted, since sea tiles carry none, but enough
    // must remain for the loop below to mean something.
    ASSERT_GT(planet.nodes.size(), 400u);
    for (std::size_t i = 0; i < planet.nodes.size(); ++i) {
        const BakedNode& node = planet.nodes[i];
        const BakedTile& tile = planet.tiles[static_cast<std::size_t>(node.tile)];
        // A node's position in planet.nodes is its index, and the tile it names must list that
        // index in return.
        EXPECT_NE(std::find(tile.pathNodes.begin(), tile.pathNodes.end(), static_cast<int>(i)), tile.pathNodes.end());
        // On its tile's top face.
        const Quaternion inverse = Quaternion::Inverse(tile.rotation);
        // Brings the node into the tile's local frame, where y is the height above the top face
        // and x and z lie in its plane.
        Vector3 own = inverse * (node.position - tile.position);
        EXPECT_NEAR(own.y, 0, 1e-3f) << i;
        EXPECT_LT(own.Magnitude(), 3.0f) << i;
        // Height is dropped on both ends of a link so that only the distance within the plane
        // counts.
        own.y = 0;
        for (int n : node.neighbours) {
            EXPECT_NE(n, static_cast<int>(i));
            // The neighbour may stand on another tile with its own tilt and height, yet it is
            // measured in the frame of this node's tile.
            Vector3 other = inverse * (planet.nodes[static_cast<std::size_t>(n)].position - tile.position);
            other.y = 0;
            // The squared neighbourNodeRange of 2, with a little room for rounding.
            EXPECT_LE((other - own).SqrMagnitude(), 4.0f + 1e-4f);
        }
        // A node without links could never be reached, so each one needs at least one neighbour.
        EXPECT_FALSE(node.neighbours.empty()) << i;
    }
    // Spawn tiles are ground tiles, the first nearest the spawn direction (up by default).
    ASSERT_EQ(planet.spawnTiles.size(), 3u);
    EXPECT_EQ(planet.spawnTiles[0], planet.spawnTile);
    for (int t : planet.spawnTiles) EXPECT_FALSE(planet.tiles[static_cast<std::size_t>(t)].pathNodes.empty());
    // A y above 0.9 on the unit sphere is within about 26 degrees of straight up.
    EXPECT_GT(planet.tiles[static_cast<std::size_t>(planet.spawnTile)].position.Normalized().y, 0.9f);
}

TEST(LevelBaker, TheTemplateDocumentNamesTheWorldTypesAndTheBakeIsTheSameEveryTime) {
    engine::test::TempFolder a, b;
    std::string error;
    for (const auto* folder : {&a, &b}) {
        // Each folder gets its own output, finished inside the loop, so both sets of files are
        // complete before they are compared.
        ContentOutput out(folder->Path());
        ASSERT_TRUE(WritePlanet(out, Description(), error)) << error;
        ASSERT_TRUE(out.Finish());
    }
    for (const char* file : {"manifest.json", "planets/TinyLevel.json", "planets/TinyGround.glb", "planets/TinyWater.glb", "planets/TinySky.png"}) {
        // Binary mode keeps the bytes as written, without newline translation.
        std::ifstream fa(a / file, std::ios::binary), fb(b / file, std::ios::binary);
        const std::string ta((std::istreambuf_iterator<char>(fa)), {}), tb((std::istreambuf_iterator<char>(fb)), {});
        // Two files that failed to open would both read as empty and compare equal, so emptiness
        // is ruled out first.
        EXPECT_FALSE(ta.empty()) << file;
        EXPECT_EQ(ta, tb) << file;
    }
    std::ifstream in(a / "planets/TinyLevel.json");
    const nlohmann::json doc = nlohmann::json::parse(in);
    ASSERT_EQ(doc["kind"], "prefab");
    const auto& root = doc["objects"][0];
    EXPECT_EQ(root["name"], "TinyLevel");
    const auto& level = root["components"][0];
    EXPECT_EQ(level["type"], "Level");
    const auto& fields = level["fields"];
    EXPECT_EQ(fields["groundTiles"].size(), 162u);
    EXPECT_EQ(fields["playerSpawnPoints"].size(), 3u);
    EXPECT_EQ(fields["pathfinding"]["pathNodeCount"], 1500);
    const auto& node = fields["pathfinding"]["pathNodes"][0];
    for (const char* key : {"position", "groundTile", "neighbourNodeIndexes", "index"}) EXPECT_TRUE(node.contains(key)) << key;
    // Every id a field names is an object or component of the document.
    std::set<int> ids;
    // A std::function rather than a plain lambda, because it calls itself for the children.
    std::function<void(const nlohmann::json&)> collect = [&](const nlohmann::json& o) {
        if (o.contains("id")) ids.insert(o["id"].get<int>());
        for (const auto& c : o.value("components", nlohmann::json::array())) ids.insert(c["id"].get<int>());
        for (const auto& c : o.value("children", nlohmann::json::array())) collect(c);
    };
    collect(root);
    std::function<void(const nlohmann::json&)> check = [&](const nlohmann::json& v) {
        // An object whose only key is "id" counts as a reference; one with more keys is ordinary
        // data and is only searched further.
        if (v.is_object() && v.size() == 1 && v.contains("id")) {
            EXPECT_EQ(ids.count(v["id"].get<int>()), 1u) << v.dump();
        }
        // Covers arrays and objects alike; iterating an object visits its values, so references
        // nested at any depth are found.
        if (v.is_structured())
            for (const auto& item : v) check(item);
    };
    check(fields);
    // The path to the first tile is by position, so reordering the children of the root or of its
    // ground object breaks it.
    const auto& tileObject = root["children"][0]["children"][2]["children"][0];
    EXPECT_EQ(tileObject["components"][0]["type"], "GroundTile");
    for (const char* key : {"type", "biomeType", "pawnSpawnPoint", "neighbourGroundTiles", "pathNodeIndexes"})
        EXPECT_TRUE(tileObject["components"][0]["fields"].contains(key)) << key;
    // The hand-written element: placed on a tile, its ids moved past the baked ones, listed as a
    // level element object.
    const auto& elements = root["children"][3];
    EXPECT_EQ(elements["name"], "Elements");
    const auto& marker = elements["children"][0];
    const int markerId = marker["id"].get<int>();
    // Description gave the marker id 5, which would collide with the baked objects if it were
    // kept.
    EXPECT_GT(markerId, 1000);
    // Both were 6 in the description, so the reference inside the fields has to be renumbered
    // together with the component.
    EXPECT_EQ(marker["components"][0]["fields"]["partner"]["id"], marker["components"][0]["id"]);
    EXPECT_EQ(fields["levelElementObjects"].back()["id"], markerId);
    // The element's direction is +x on a planet of radius 12, so its tile lies near x = 12.
    EXPECT_GT(marker["position"]["x"].get<float>(), 10.0f);
    // The ground model: one node per tile under its root.
    std::ifstream groundFile(a / "planets/TinyGround.glb", std::ios::binary);
    const std::vector<std::uint8_t> ground((std::istreambuf_iterator<char>(groundFile)), {});
    toolstest::Glb glb;
    ASSERT_EQ(toolstest::CheckGlb(ground, glb), "");
    // 162 tiles and the root.
    EXPECT_EQ(glb.json["nodes"].size(), 163u);
}

TEST(LevelBaker, ADescriptionWithoutAPlanetOrWithABadElementIsRefused) {
    BakedPlanet planet;
    std::string error;
    EXPECT_FALSE(BakePlanet(nlohmann::json::object(), planet, error));
    // The message is checked beside the result, so that a refusal for some other reason does not
    // pass.
    EXPECT_NE(error.find("planet"), std::string::npos);
    engine::test::TempFolder folder;
    nlohmann::json bad = Description();
    // Only 162 tiles exist, so 9999 is out of range; the object itself is present.
    bad["elements"] = nlohmann::json::array({{{"tile", 9999}, {"object", {{"name", "Lost"}}}}});
    ContentOutput first(folder.Path());
    EXPECT_FALSE(WritePlanet(first, bad, error));
    EXPECT_NE(error.find("names no tile"), std::string::npos);
    // Tile 1 exists, which leaves the absent object as the only reason to refuse.
    bad["elements"] = nlohmann::json::array({{{"tile", 1}}});
    ContentOutput second(folder.Path());
    EXPECT_FALSE(WritePlanet(second, bad, error));
    EXPECT_NE(error.find("no \"object\""), std::string::npos);
}

// Hand-set tiles: a lagoon carved into the land keeps its own height and colour, and the land
// around it turns to shore; an unknown role or tile is refused.
TEST(LevelBaker, TileOverridesCarveALagoonWithItsOwnHeightAndShore) {
    BakedPlanet plain;
    std::string error;
    ASSERT_TRUE(BakePlanet(Description(), plain, error)) << error;
    int centre = -1;
    for (const BakedTile& tile : plain.tiles) {
        // The centre must be neither sea nor shore and touch no sea. Its neighbours are then all
        // land, so any shore around it later comes from the lagoon.
        bool inland = tile.biome != 7 && tile.biome != 47;
        for (int n : tile.neighbours) inland = inland && plain.tiles[static_cast<std::size_t>(n)].biome != 7;
        if (inland) {
            centre = tile.index;
            break;
        }
    }
    // Stops the test when no tile qualifies; otherwise -1 would be cast to a huge index below.
    ASSERT_GE(centre, 0);
    nlohmann::json description = Description();
    description["tileOverrides"] = {{{"tiles", {centre}}, {"role", "sea"}, {"height", 0.0}, {"color", {10, 20, 30}}}};
    BakedPlanet planet;
    ASSERT_TRUE(BakePlanet(description, planet, error)) << error;
    // The same description without overrides gave the index, so it names the same tile in this
    // bake.
    const BakedTile& lagoon = planet.tiles[static_cast<std::size_t>(centre)];
    EXPECT_EQ(lagoon.biome, 7);
    EXPECT_EQ(lagoon.height, 0.0f);
    EXPECT_TRUE(lagoon.hasColor);
    EXPECT_TRUE(lagoon.pathNodes.empty());
    for (int n : lagoon.neighbours) EXPECT_EQ(planet.tiles[static_cast<std::size_t>(n)].biome, 47) << n;

    // Replaces the earlier override list, so the unknown role is the only thing left to refuse.
    description["tileOverrides"] = {{{"tiles", {centre}}, {"role", "swamp"}}};
    EXPECT_FALSE(BakePlanet(description, planet, error));
    EXPECT_NE(error.find("swamp"), std::string::npos);
    description["tileOverrides"] = {{{"tiles", {9999}}, {"role", "sea"}}};
    EXPECT_FALSE(BakePlanet(description, planet, error));
    EXPECT_NE(error.find("9999"), std::string::npos);
}

}  // namespace
