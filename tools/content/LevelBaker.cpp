/*
 * Turns a JSON description of a planet into tiles, path nodes and spawn points on a subdivided
 * sphere, then writes ground and water models, a sky picture and a level prefab. WritePlanet
 * drives it: BakePlanet fills a BakedPlanet, GroundModel shapes the ground from it, and the prefab
 * points back at the models by address and node name. The tile index ties the steps together,
 * meaning the same tile in the sphere layout, the role list, the model nodes and the component
 * ids. Ids come from one counter and are taken before the JSON that refers to them is built.
 */
#include "LevelBaker.h"

#include "GlbWriter.h"
#include "Image.h"
#include "Kit.h"
#include "MeshBuilder.h"
#include "PrefabJson.h"

#include "foundation/MathExtGeometry.h"
#include "hexsphere/HexsphereLayout.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace content {

namespace {

using Json = nlohmann::json;
using OJson = nlohmann::ordered_json;

// The biome roles of a planet and their BiomeType values (Meadows 0, Hills 1, Mountains 2,
// Ocean 7, TropicalBeach 47 unless the description says otherwise).
struct Role {
    const char* name;
    int biome;
    // Offset of the tile's top from the planet's radius, so a negative value sinks it: with radius
    // 25, a height of -0.3 puts the top at 24.7 and 0.5 puts it at 25.5.
    float height;
    bool ground;  // path nodes are placed on it (its surface is in the ground layers)
    int layer;    // the collision layer of its surface
    Color color;
    Color wall;
};

// The parsed input. The initialisers are the defaults for keys the JSON leaves out, except where
// Read passes a literal default of its own (the camera type and the three shark settings); those
// have to be changed in both places.
struct Description {
    std::string key;
    int detailLevel = 3;
    float radius = 25;
    float gravity = 20;
    float groundClippingThresshold = 2;
    std::uint32_t seed = 1;
    // The three fractions are nested shares of all tiles, counted from the top of the noise, and
    // not separate slices. With the defaults about 55% of the tiles rise above the sea, the
    // highest 15% are hills or mountains, and the top 5% of all are mountains, which leaves about
    // 10% as hills. The shore is taken out of these shares afterwards.
    float landFraction = 0.55f;
    float hillsFraction = 0.15f;
    float mountainsFraction = 0.05f;
    float baseDepth = 3;
    int pathNodeCount = 8000;
    float pathNodeRadius = 0.3f;
    // Longest link between two path nodes, measured in the plane of a tile, so a difference in
    // height does not count.
    float neighbourNodeRange = 2;
    int spawnPoints = 4;
    Vector3 spawnDirection = Vector3::Up();
    std::vector<int> extraSpawnTiles;  // further spawn points on these tiles (e.g. another continent)
    std::vector<int> resourceTypesOnPlanet;
    int levelCameraType = 0;
    bool sharkEnabled = true;
    float sharkActivationDelay = 4;
    // Written in the numbering of the hand-written elements. WritePlanet shifts it by the same
    // offset as the ids of those elements.
    int shark = -1;  // id of the element component that is the level's shark (-1: none)
    std::string skybox;
    Color skyTop = Rgb(70, 140, 230), skyHorizon = Rgb(190, 225, 250);
    std::vector<Role> roles;  // sea, shore, land, hills, mountains
    // Tiles given a role by hand (before the shore is found), and optionally their own height
    // and top colour: a lagoon carved into the land, a sand bar across the sea.
    struct TileOverride {
        std::vector<int> tiles;
        // -1 leaves the role the noise gave, for an override that changes only the height or the
        // colour.
        int role = -1;
        // A separate flag is needed because 0 and negative heights are valid values.
        bool hasHeight = false;
        float height = 0;
        bool hasColor = false;
        Color color;
    };
    // Applied in list order, so where two overrides name the same tile the later one wins for each
    // thing it sets.
    std::vector<TileOverride> tileOverrides;
    Json elements = Json::array();
};

// Indexes into Description::roles. The list built in Read must keep this order, because BakePlanet
// stores these numbers per tile and looks the role up with them.
enum RoleIndex { SEA = 0, SHORE = 1, LAND = 2, HILLS = 3, MOUNTAINS = 4 };

// Anything but an array of exactly three gives the fallback. Three entries that are not numbers
// make the JSON library throw instead.
Vector3 ReadVector(const Json& j, Vector3 fallback) {
    if (!j.is_array() || j.size() != 3) return fallback;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// Channels are whole numbers from 0 to 255. A fourth entry is accepted and ignored.
Color ReadColor(const Json& j, Color fallback) {
    if (!j.is_array() || j.size() < 3) return fallback;
    return Rgb(j[0].get<int>(), j[1].get<int>(), j[2].get<int>());
}

// Fills `out` from the description, returning false with a message when the planet's name is
// missing or an override names an unknown role. A known key holding the wrong JSON type is not
// reported this way: the library's value() throws. The elements are copied as they are and checked
// in WritePlanet, which needs the finished tiles for that.
bool Read(const Json& d, Description& out, std::string& error) {
    if (!d.is_object() || !d.contains("planet") || !d["planet"].is_string()) {
        error = "the bake description names no \"planet\"";
        return false;
    }
    out.key = d["planet"].get<std::string>();
    out.detailLevel = std::clamp(d.value("detailLevel", out.detailLevel), 0, 5);
    out.radius = d.value("radius", out.radius);
    out.gravity = d.value("gravity", out.gravity);
    out.groundClippingThresshold = d.value("groundClippingThresshold", out.groundClippingThresshold);
    out.seed = d.value("seed", out.seed);
    out.landFraction = std::clamp(d.value("landFraction", out.landFraction), 0.0f, 1.0f);
    out.hillsFraction = d.value("hillsFraction", out.hillsFraction);
    out.mountainsFraction = d.value("mountainsFraction", out.mountainsFraction);
    out.pathNodeCount = std::max(0, d.value("pathNodeCount", out.pathNodeCount));
    out.pathNodeRadius = d.value("pathNodeRadius", out.pathNodeRadius);
    out.neighbourNodeRange = d.value("neighbourNodeRange", out.neighbourNodeRange);
    // At least one, because the first spawn point is the tile that the level names as the player's
    // spawn tile.
    out.spawnPoints = std::max(1, d.value("spawnPoints", out.spawnPoints));
    // Must be a unit vector: BakePlanet compares dot products with it as cosines and uses it as a
    // rotation axis.
    out.spawnDirection = ReadVector(d.value("spawnDirection", Json()), out.spawnDirection).Normalized();
    out.extraSpawnTiles = d.value("extraSpawnTiles", std::vector<int>{});
    out.resourceTypesOnPlanet = d.value("resourceTypesOnPlanet", std::vector<int>{});
    out.levelCameraType = d.value("levelCameraType", 0);
    out.sharkEnabled = d.value("sharkEnabled", true);
    out.sharkActivationDelay = d.value("sharkActivationDelay", 4.0f);
    out.shark = d.value("shark", -1);
    out.skybox = d.value("skybox", std::string());
    if (d.contains("sky")) {
        out.skyTop = ReadColor(d["sky"].value("top", Json()), out.skyTop);
        out.skyHorizon = ReadColor(d["sky"].value("horizon", Json()), out.skyHorizon);
    }
    // The full list is set first and the "biomes" object then replaces single values, so a
    // description may change one property of one role and keep the rest.
    out.roles = {
        {"sea", 7, -0.3f, false, 4, Rgb(40, 110, 170), Rgb(60, 90, 120)},
        {"shore", 47, 0.15f, true, 8, Rgb(235, 215, 150), Rgb(200, 175, 120)},
        {"land", 0, 0.5f, true, 8, Rgb(110, 180, 80), Rgb(130, 95, 65)},
        {"hills", 1, 1.2f, true, 9, Rgb(90, 155, 70), Rgb(120, 90, 60)},
        {"mountains", 2, 2.2f, true, 10, Rgb(150, 145, 140), Rgb(115, 110, 108)},
    };
    if (d.contains("biomes") && d["biomes"].is_object())
        for (Role& role : out.roles) {
            const Json& b = d["biomes"];
            if (!b.contains(role.name)) continue;
            const Json& r = b[role.name];
            role.biome = r.value("biome", role.biome);
            role.height = r.value("height", role.height);
            role.ground = r.value("ground", role.ground);
            role.layer = std::clamp(r.value("layer", role.layer), 0, 31);
            role.color = ReadColor(r.value("color", Json()), role.color);
            role.wall = ReadColor(r.value("wall", Json()), role.wall);
        }
    if (d.contains("tileOverrides") && d["tileOverrides"].is_array())
        for (const Json& o : d["tileOverrides"]) {
            Description::TileOverride entry;
            entry.tiles = o.value("tiles", std::vector<int>{});
            const std::string role = o.value("role", std::string());
            for (std::size_t r = 0; r < out.roles.size(); ++r)
                if (role == out.roles[r].name) entry.role = static_cast<int>(r);
            // An empty role is allowed and keeps entry.role at -1. A misspelled one stops the
            // bake, so that the override is not silently dropped.
            if (!role.empty() && entry.role < 0) {
                error = "a tile override names the unknown role \"" + role + "\"";
                return false;
            }
            entry.hasHeight = o.contains("height");
            entry.height = o.value("height", 0.0f);
            entry.hasColor = o.contains("color");
            // The grey is used when the key is missing or its value is no colour array. hasColor
            // depends only on the key being there.
            entry.color = ReadColor(o.value("color", Json()), Rgb(128, 128, 128));
            out.tileOverrides.push_back(std::move(entry));
        }
    if (d.contains("elements") && d["elements"].is_array()) out.elements = d["elements"];
    return true;
}

// A smooth, seeded field over directions: a sum of waves along fixed random axes.
float Noise(Vector3 d, std::uint32_t seed) {
    // The generator is restarted from the seed on every call, so each direction is measured
    // against the same seven waves. That is what makes the result one continuous field. Changing
    // the number or order of the draws below changes the shape of every planet, even with its seed
    // unchanged.
    Jitter jitter(seed * 2654435761u + 17);
    float sum = 0, weight = 0;
    for (int k = 0; k < 7; ++k) {
        // Braces evaluate their entries from left to right, so the three draws reach x, y and z in
        // a fixed order.
        Vector3 axis{jitter.Range(-1, 1), jitter.Range(-1, 1), jitter.Range(-1, 1)};
        axis = axis.Normalized();
        // The waves go from broad and strong to fine and weak: frequency 0.9 with amplitude 1 for
        // the first, 4.2 with about 0.16 for the last. The first ones shape continents and the
        // later ones roughen the coasts.
        const float frequency = 0.9f + 0.55f * static_cast<float>(k);
        const float amplitude = 1.0f / (1.0f + 0.9f * static_cast<float>(k));
        const float phase = jitter.Range(0, 6.2831853f);
        sum += amplitude * std::sin(frequency * Vector3::Dot(axis, d) * 3.14159265f + phase);
        weight += amplitude;
    }
    // Dividing by the summed amplitudes keeps the field within -1 to 1 whatever the number of
    // waves, so the spawn bonus added in BakePlanet keeps its relative strength.
    return sum / weight;
}

// The value below which `fraction` of the values lie.
float Quantile(std::vector<float> values, float fraction) {
    // The list is taken by value because it is sorted here, while the caller still needs its
    // values in tile order. The index is rounded down: five values and a fraction of 0.5 give
    // index 2, the middle one. An empty list gives 0.
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(std::clamp(fraction, 0.0f, 1.0f) * static_cast<float>(values.size() - 1));
    return values[at];
}

// The angle is 0 toward local +z and grows toward +x, so ascending order runs clockwise seen from
// above.
float Atan2Clockwise(Vector3 local) { return std::atan2(local.x, local.z); }

// The closest point of a convex polygon (in a plane through the origin with normal y, local
// coordinates) to a point of that plane, and the distance to it (0 inside).
Vector3 ClosestOnPolygon(const std::vector<Vector3>& poly, Vector3 p, float& distance) {
    // The point counts as inside until it lies on the outer side of some edge. The nearest edge
    // point is tracked in the same pass, because the answer is known only after the last edge.
    bool inside = true;
    float best = 1e30f;
    Vector3 closest = p;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vector3 a = poly[i], b = poly[(i + 1) % poly.size()];
        const Vector3 e = b - a;
        // Clockwise seen from above (+y) in a left-handed frame: inside lies where the cross's y
        // has the sign of the polygon's own turn.
        const float side = (e.x * (p.z - a.z) - e.z * (p.x - a.x));
        // The turn of the first three corners gives the polygon's winding, so the test works for
        // either order of corners. It needs at least three corners, the first three not in one
        // line.
        const Vector3 c0 = poly[0], c1 = poly[1], c2 = poly[2];
        const float turn = (c1.x - c0.x) * (c2.z - c0.z) - (c1.z - c0.z) * (c2.x - c0.x);
        // A point exactly on an edge gives 0 here and still counts as inside.
        if (side * turn < 0) inside = false;
        // Clamping keeps the nearest point on the edge and off its extension. For the edge from
        // (0, 0) to (2, 0) and the point (3, 1), t is 6 / 4 = 1.5, clamped to 1, so the nearest
        // point is the corner (2, 0). The corners of an edge must differ, or this divides by zero.
        const float t = std::clamp(Vector3::Dot(p - a, e) / Vector3::Dot(e, e), 0.0f, 1.0f);
        const Vector3 q = a + e * t;
        const float dist = (p - q).Magnitude();
        if (dist < best) {
            best = dist;
            closest = q;
        }
    }
    distance = inside ? 0 : best;
    return inside ? p : closest;
}

double Num(float value) { return RoundFloat(value); }
OJson Vec(Vector3 v) { return {{"x", Num(v.x)}, {"y", Num(v.y)}, {"z", Num(v.z)}}; }
OJson Quat(Quaternion q) { return {{"x", Num(q.x)}, {"y", Num(q.y)}, {"z", Num(q.z)}, {"w", Num(q.w)}}; }

// The level's four virtual cameras, children of the camera pivot (at the planet's centre, turned
// by the level so that its up is the player's up): the player stands at (0, radius, 0) of the
// pivot. The gameplay camera is placed by the level every frame from the player's movement data;
// the others look at a target just above the player's feet (the level-complete one at the whole
// planet). Distances and fog ranges scale with the planet's radius.
struct LevelCameraIds {
    int target;  // the object just above the player's feet
    // Both arrays are in the order main menu, gameplay, game over, level complete.
    // LevelCameraObjects and LevelCamerasField rely on that same order.
    int object[4], component[4];
};

// Takes nine ids in one go: the target, then an object and a component per camera. They are needed
// early because the level's fields and the camera objects refer to the same numbers, and because
// the offset for hand-written ids must lie above them.
LevelCameraIds TakeLevelCameraIds(const std::function<int()>& id) {
    LevelCameraIds ids{};
    ids.target = id();
    for (int i = 0; i < 4; ++i) {
        ids.object[i] = id();
        ids.component[i] = id();
    }
    return ids;
}

OJson LevelCameraObjects(const LevelCameraIds& ids, float radius, int pivot) {
    struct Camera {
        const char* name;
        Vector3 position;  // in the pivot's space, above the player's point
        Vector3 angles;    // authored rotation (the gameplay camera's until the level moves it)
        int moveType;      // Lerp 0, Slerp 1, SmoothDamp 3
        float transitionSpeed, fieldOfView, fogMin, fogMax;
        int lookAt;        // object id, or 0 for none
    };
    // The camera offsets were set for a radius of 25. At radius 50 the scale is 2, which puts the
    // main menu camera at (0, 62, -30). The gameplay camera does not use it: it stays 10.5 above
    // and 8 behind the player's point on any planet, and only its fog ranges grow.
    const float scale = radius / 25.0f;
    const Camera cameras[4] = {
        {"MainMenuCamera", {0, radius + 6 * scale, -15 * scale}, {}, 0, 2, 40, 2.0f * radius, 4.4f * radius, ids.target},
        {"GameplayCamera", {0, radius + 10.5f, -8}, {45, 0, 0}, 0, 20, 45, 1.8f * radius, 4.4f * radius, 0},
        {"GameOverCamera", {0, radius + 14 * scale, -7 * scale}, {}, 0, 1.5f, 45, 1.8f * radius, 4.4f * radius, ids.target},
        {"LevelCompleteCamera", {0, 1.3f * radius, -2.6f * radius}, {}, 1, 1, 50, 2.5f * radius, 5.0f * radius, pivot},
    };
    OJson children = OJson::array();
    children.push_back({{"id", ids.target}, {"name", "CameraTarget"}, {"position", Vec({0, radius + 1, 0})}});
    for (int i = 0; i < 4; ++i) {
        const Camera& c = cameras[i];
        OJson fields = {{"moveType", c.moveType},
                        {"transitionSpeed", Num(c.transitionSpeed)},
                        {"fieldOfView", Num(c.fieldOfView)},
                        {"fog", {{"min", Num(c.fogMin)}, {"max", Num(c.fogMax)}}}};
        // 0 can stand for no target because ids are counted from 1.
        if (c.lookAt) fields["lookAt"] = {{"id", c.lookAt}};
        children.push_back({{"id", ids.object[i]},
                            {"name", c.name},
                            {"position", Vec(c.position)},
                            {"rotation", Quat(Quaternion::Euler(c.angles))},
                            {"components", OJson::array({{{"id", ids.component[i]}, {"type", "VirtualCamera"}, {"fields", fields}}})}});
    }
    return children;
}

// The level refers to the camera components and not to the objects that hold them.
OJson LevelCamerasField(const LevelCameraIds& ids) {
    return {{"mainMenu", {{"id", ids.component[0]}}},
            {"gameplay", {{"id", ids.component[1]}}},
            {"gameOver", {{"id", ids.component[2]}}},
            {"levelComplete", {{"id", ids.component[3]}}}};
}

}  // namespace

// Works in a fixed order: roles, tiles, spawn tiles, path nodes, links, each step reading the
// results of those before it. A failed Read leaves `planet` untouched, while a later failure
// leaves it partly filled, so the caller must not use it after a false return.
bool BakePlanet(const Json& json, BakedPlanet& planet, std::string& error) {
    Description d;
    if (!Read(json, d, error)) return false;
    planet = BakedPlanet{};
    planet.key = d.key;
    planet.radius = d.radius;

    std::vector<Vector3> vectors;
    std::vector<int> indices;
    // A unit sphere, scaled per tile further down. The path node search compares plain dot
    // products with these vertices, which is valid only while they all have the same length.
    HexsphereLayout::BuildSphere(vectors, indices, d.detailLevel, 1.0f);
    const HexsphereLayout layout(vectors, indices);
    const auto& entries = layout.Entries();
    const std::vector<std::vector<int>> neighbours = layout.NeighbourIndices();
    const std::size_t count = entries.size();

    // Biomes: sea below the land quantile of the noise; hills and mountains at the top; shore
    // where land meets sea. The spawn region is lifted so that the player starts on land.
    std::vector<float> field(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3 n = entries[i].vertex.Normalized();
        // The bonus starts where the cosine to the spawn direction exceeds 0.6, about 53 degrees
        // away, and grows to 0.8 * 0.4 = 0.32 at its centre. It is added before the quantiles are
        // taken, so it moves land toward the spawn without changing how much land there is.
        field[i] = Noise(n, d.seed) + 0.8f * std::max(0.0f, Vector3::Dot(n, d.spawnDirection) - 0.6f);
    }
    // A land fraction of 0.55 gives the 0.45 quantile, so about 45% of the tiles fall below it. At
    // 1 the level is the lowest value, nothing lies below it and there is no sea.
    const float seaLevel = Quantile(field, 1 - d.landFraction);
    const float hillLevel = Quantile(field, 1 - d.hillsFraction);
    const float mountainLevel = Quantile(field, 1 - d.mountainsFraction);
    std::vector<int> role(count);
    // The sea is tested first, so it wins where the hills' share is larger than the land's.
    // Mountains come before hills because their tiles pass the hill test as well.
    for (std::size_t i = 0; i < count; ++i)
        role[i] = field[i] < seaLevel ? SEA : field[i] >= mountainLevel ? MOUNTAINS : field[i] >= hillLevel ? HILLS : LAND;
    // Roles set by hand come before the shore pass, so a lagoon carved into the land gets a beach
    // like any other coast.
    for (const Description::TileOverride& o : d.tileOverrides)
        for (int t : o.tiles) {
            if (t < 0 || static_cast<std::size_t>(t) >= count) {
                error = "a tile override names the tile " + std::to_string(t) + ", which the planet does not have";
                return false;
            }
            if (o.role >= 0) role[static_cast<std::size_t>(t)] = o.role;
        }
    // Changing roles in place is safe, because the test looks only for SEA and the pass neither
    // adds nor removes it, so the order of the tiles does not matter. Any tile that touches the
    // sea becomes shore, mountains and hand-set roles included.
    for (std::size_t i = 0; i < count; ++i)
        if (role[i] != SEA)
            for (int n : neighbours[i])
                if (role[static_cast<std::size_t>(n)] == SEA) {
                    role[i] = SHORE;
                    break;
                }

    planet.tiles.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        BakedTile& tile = planet.tiles[i];
        const Role& r = d.roles[static_cast<std::size_t>(role[i])];
        tile.index = static_cast<int>(i);
        tile.biome = r.biome;
        tile.height = r.height;
        tile.layer = r.layer;
        tile.neighbours = neighbours[i];
        // An own height or colour changes only the look and position of the tile. Its role still
        // decides the biome, the layer and whether it is ground.
        for (const Description::TileOverride& o : d.tileOverrides)
            if (std::find(o.tiles.begin(), o.tiles.end(), static_cast<int>(i)) != o.tiles.end()) {
                if (o.hasHeight) tile.height = o.height;
                if (o.hasColor) {
                    tile.hasColor = true;
                    tile.color = o.color;
                }
            }
        const Vector3 n = entries[i].vertex.Normalized();
        const float top = d.radius + tile.height;
        std::vector<Vector3> corners = HexsphereLayout::Corners(entries[i].triangles);
        tile.hexagon = corners.size() == 6;
        // Stretches each corner along its own ray onto the plane at distance `top` along the
        // normal, which makes the face flat. With a top of 25.5 and a corner whose dot product
        // with the normal is 0.98, the factor is about 26.02, and the corner's height along the
        // normal becomes 25.5 again.
        for (Vector3& c : corners) c = c * (top / Vector3::Dot(c, n));
        tile.position = HexsphereLayout::Average(corners);
        // Local +y points away from the planet and local +z toward the first corner. The code that
        // places walls, nodes, spawn points and elements relies on +y being the tile's up.
        tile.rotation = Quaternion::LookRotation(corners[0] - tile.position, n);
        const Quaternion inverse = Quaternion::Inverse(tile.rotation);
        for (const Vector3& c : corners) {
            Vector3 local = inverse * (c - tile.position);
            // The corners lie in the tile's plane, so whatever is left in y is rounding error.
            local.y = 0;
            // The order of the corners matters later: GroundModel builds a wall per pair of
            // consecutive corners, and ClosestOnPolygon walks them as edges.
            tile.top.push_back(local);
        }
        // Clockwise around the centre (by atan2(x, z)), insertion-sorted as the tiles are.
        for (std::size_t a = 1; a < tile.top.size(); ++a)
            for (std::size_t b = a; b > 0 && Atan2Clockwise(tile.top[b]) < Atan2Clockwise(tile.top[b - 1]); --b)
                std::swap(tile.top[b], tile.top[b - 1]);
    }
    auto isGround = [&](int t) { return d.roles[static_cast<std::size_t>(role[static_cast<std::size_t>(t)])].ground; };

    // Spawn tiles: the ground tile nearest the spawn direction, then ones spread around it.
    auto nearestGround = [&](Vector3 direction) {
        // Stays -1 when the planet has no ground. The start value of -2 lies below any cosine, so
        // the first ground tile is always taken, and on a tie the lower index stays.
        int best = -1;
        float bestDot = -2;
        for (std::size_t i = 0; i < count; ++i)
            if (isGround(static_cast<int>(i))) {
                const float dot = Vector3::Dot(planet.tiles[i].position.Normalized(), direction);
                if (dot > bestDot) {
                    bestDot = dot;
                    best = static_cast<int>(i);
                }
            }
        return best;
    };
    planet.spawnTile = nearestGround(d.spawnDirection);
    // This one check covers the search further down as well: once one ground tile exists,
    // nearestGround finds a tile for any direction.
    if (planet.spawnTile < 0) {
        error = "the planet " + d.key + " has no ground tile to spawn on";
        return false;
    }
    {
        // Any vector at right angles to the spawn direction will do. Up is replaced by Right near
        // the poles, where the cross product would shrink toward zero.
        const Vector3 side = Vector3::Cross(d.spawnDirection, std::abs(d.spawnDirection.y) < 0.9f ? Vector3::Up() : Vector3::Right()).Normalized();
        for (int k = 0; k < d.spawnPoints; ++k) {
            const Quaternion turn = Quaternion::AngleAxis(360.0f * static_cast<float>(k) / static_cast<float>(d.spawnPoints), d.spawnDirection);
            // The first point is the spawn direction itself, so spawnTiles[0] equals spawnTile.
            // The others lie on a ring about 19 degrees away (the arctangent of 0.35): with four
            // points, at turns of 90, 180 and 270 degrees. On a coarse planet several directions
            // may land on the same tile, and such repeats are kept.
            const Vector3 direction = k == 0 ? d.spawnDirection : (d.spawnDirection + (turn * side) * 0.35f).Normalized();
            planet.spawnTiles.push_back(nearestGround(direction));
        }
        for (const int tile : d.extraSpawnTiles) {
            if (tile < 0 || static_cast<std::size_t>(tile) >= count || !isGround(tile)) {
                error = "the planet " + d.key + " has no ground tile " + std::to_string(tile) + " to spawn on";
                return false;
            }
            planet.spawnTiles.push_back(tile);
        }
    }

    // Path nodes: a sphere of pathNodeRadius cast from twice the radius toward the centre along
    // each Fibonacci direction; it first touches the top face of the tile the direction crosses,
    // or the top edge of a higher neighbour within the sphere's radius. Only ground tiles take
    // nodes (a cast that lands on the sea places none).
    const std::vector<Vector3> directions = MathExt::FibonacciSphere(d.pathNodeCount);
    const float r = d.pathNodeRadius;
    for (const Vector3& dir : directions) {
        // The tile whose centre is closest in direction stands for the one the ray crosses. All
        // tiles are searched for each direction, so the cost grows with nodes times tiles.
        int tile = 0;
        float bestDot = -2;
        for (std::size_t i = 0; i < count; ++i) {
            const float dot = Vector3::Dot(dir, entries[i].vertex);
            if (dot > bestDot) {
                bestDot = dot;
                tile = static_cast<int>(i);
            }
        }
        // Finds the touching point on the tile's plane as if it had no edges. The sphere's centre
        // stops where its distance along the normal is plane + r, and stepping back by r gives the
        // contact. Straight above a tile with its plane at 25.5 and r = 0.3, the centre stops at
        // 25.8 and the contact is at 25.5.
        auto contact = [&](const BakedTile& t) {
            const Vector3 n = t.rotation * Vector3::Up();
            const float plane = Vector3::Dot(n, t.position);
            const float s = (plane + r) / Vector3::Dot(n, dir);
            return dir * s - n * r;
        };
        Vector3 hit = contact(planet.tiles[static_cast<std::size_t>(tile)]);
        float hitHeight = hit.Magnitude();
        // The range is bound once, so the loop goes on over the neighbours of the first tile even
        // after `tile` changes. The height test does follow the change: after a move onto a higher
        // tile, only still higher ones are considered.
        for (int nb : planet.tiles[static_cast<std::size_t>(tile)].neighbours) {
            const BakedTile& other = planet.tiles[static_cast<std::size_t>(nb)];
            if (other.height <= planet.tiles[static_cast<std::size_t>(tile)].height) continue;
            const Quaternion inverse = Quaternion::Inverse(other.rotation);
            Vector3 local = inverse * (contact(other) - other.position);
            local.y = 0;
            float distance = 0;
            const Vector3 edge = ClosestOnPolygon(other.top, local, distance);
            // The flat contact may lie beyond the neighbour's face. The sphere can catch on the
            // rim only when the nearest point of that face is closer than its radius: a ray
            // passing 0.2 from a hill's edge with a radius of 0.3 puts the node on the rim, and
            // the node then belongs to the hill.
            if (distance < r) {
                const Vector3 world = other.position + other.rotation * edge;
                // The sphere comes from outside, so the touching point farthest from the centre is
                // reached first. The small tolerance lets the neighbour win a near tie.
                if (world.Magnitude() > hitHeight - 1e-4f) {
                    tile = nb;
                    hit = world;
                    hitHeight = world.Magnitude();
                }
            }
        }
        // Tested after the neighbours, because a ray over the sea may have been caught by the rim
        // of a shore tile. Skipped rays leave no gap in the numbering, but the planet ends up with
        // fewer nodes than the description asks for.
        if (!isGround(tile)) continue;
        const int index = static_cast<int>(planet.nodes.size());
        planet.nodes.push_back({hit, tile, {}});
        auto& list = planet.tiles[static_cast<std::size_t>(tile)].pathNodes;
        if (std::find(list.begin(), list.end(), index) == list.end()) list.push_back(index);
    }
    // Links: the own tile's nodes and its neighbours', measured in the own tile's horizontal plane.
    const float rangeSqr = d.neighbourNodeRange * d.neighbourNodeRange;
    for (std::size_t i = 0; i < planet.nodes.size(); ++i) {
        BakedNode& node = planet.nodes[i];
        const BakedTile& own = planet.tiles[static_cast<std::size_t>(node.tile)];
        // A copy, since the neighbours' nodes are appended to it. Only the own tile and the ones
        // next to it are searched, so a node two tiles away is not linked even when it is within
        // range.
        std::vector<int> candidates = own.pathNodes;
        for (int nb : own.neighbours) {
            const auto& more = planet.tiles[static_cast<std::size_t>(nb)].pathNodes;
            candidates.insert(candidates.end(), more.begin(), more.end());
        }
        if (const auto self = std::find(candidates.begin(), candidates.end(), static_cast<int>(i)); self != candidates.end())
            candidates.erase(self);
        // Distances are taken in the plane of the node's own tile. Two nodes on differently tilted
        // tiles can therefore measure slightly different distances to each other, and a pair right
        // at the limit may be linked in one direction only.
        const Quaternion inverse = Quaternion::Inverse(own.rotation);
        Vector3 local = inverse * (node.position - own.position);
        local.y = 0;
        // Running backward puts the nodes of the last neighbour tile first and those of the own
        // tile last in the list that goes into the prefab.
        for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
            Vector3 other = inverse * (planet.nodes[static_cast<std::size_t>(*it)].position - own.position);
            other.y = 0;
            if ((other - local).SqrMagnitude() <= rangeSqr) node.neighbours.push_back(*it);
        }
    }
    return true;
}

namespace {

// glTF is right-handed: mirror the engine's x.
Vector3 ToGltf(Vector3 v) { return {-v.x, v.y, v.z}; }
// Matches the mirrored x of the vectors: converting a rotated point gives the same result as
// rotating the converted point by this. A quarter turn about y that takes +z to +x becomes one
// that takes +z to -x.
Quaternion ToGltf(Quaternion q) { return {q.x, -q.y, -q.z, q.w}; }

// The shade is seeded by the tile's index, so a tile keeps its tint from bake to bake and does not
// depend on the order in which tiles are built.
Color TileShade(Color base, int index) {
    Jitter jitter(static_cast<std::uint32_t>(index) * 747796405u + 2891336453u);
    return Shade(base, jitter.Range(-0.06f, 0.06f));
}

}  // namespace

Model GroundModel(const BakedPlanet& planet) {
    Description defaults;
    std::string ignored;
    Read(Json{{"planet", planet.key}}, defaults, ignored);
    // The pointers go into defaults.roles, which must not change while the map is in use.
    std::map<int, const Role*> roleOf;
    for (const Role& role : defaults.roles) roleOf[role.biome] = &role;
    Model m;
    m.Add(planet.key + "Ground");
    for (const BakedTile& tile : planet.tiles) {
        // The node carries the tile's placement, so its mesh is built in the tile's own space.
        // WritePlanet asks for this node by the name "Tile" plus the index, so the two must stay
        // the same.
        const int n = m.Add("Tile" + std::to_string(tile.index), 0, ToGltf(tile.position), ToGltf(tile.rotation));
        const auto found = roleOf.find(tile.biome);
        // The tile's own colour comes first, then that of its biome, and grey for a biome that has
        // no entry.
        const Color top = tile.hasColor ? tile.color : found != roleOf.end() ? found->second->color : Rgb(128, 128, 128);
        const Color wall = found != roleOf.end() ? found->second->wall : Rgb(100, 100, 100);
        MeshBuilder b(m.nodes[static_cast<std::size_t>(n)].mesh);
        const Vector3 upWorld = tile.rotation * Vector3::Up();
        const float topRadius = Vector3::Dot(upWorld, tile.position);
        const Quaternion inverse = Quaternion::Inverse(tile.rotation);
        std::vector<Vector3> upper;
        for (const Vector3& c : tile.top) upper.push_back(ToGltf(c));
        b.Polygon(upper, Vector3{0, -1, 0}, TileShade(top, tile.index));
        // A wall only where the tile stands above its neighbour across that edge, down to the
        // neighbour's top: the rest is hidden by the tiles around.
        for (std::size_t i = 0; i < tile.top.size(); ++i) {
            const std::size_t j = (i + 1) % tile.top.size();
            const Vector3 a = tile.position + tile.rotation * tile.top[i];
            const Vector3 c = tile.position + tile.rotation * tile.top[j];
            // The neighbours are not stored in the order of the edges, so the one across this edge
            // is found as the tile whose centre is closest in direction to the middle of the edge.
            const Vector3 middle = ((a + c) * 0.5f).Normalized();
            const BakedTile* across = nullptr;
            float best = -2;
            for (int nb : tile.neighbours) {
                const BakedTile& other = planet.tiles[static_cast<std::size_t>(nb)];
                const float dot = Vector3::Dot(other.position.Normalized(), middle);
                if (dot > best) {
                    best = dot;
                    across = &other;
                }
            }
            const float drop = across ? tile.height - across->height : tile.height + 3.0f;
            // At equal height no wall is needed, and where the neighbour is higher, the neighbour
            // builds the wall.
            if (drop <= 0) continue;
            // Scaling a corner toward the planet's centre lowers it onto a parallel plane. The
            // extra 0.05 takes the wall slightly below the neighbour's top, so no gap shows. For
            // land at 0.5 beside shore at 0.15 with radius 25, the drop is 0.35 and the wall ends
            // at 25.5 - 0.35 - 0.05 = 25.1, just under the shore's 25.15.
            const float scale = (topRadius - drop - 0.05f) / topRadius;
            const Vector3 lowA = ToGltf(inverse * (a * scale - tile.position));
            const Vector3 lowC = ToGltf(inverse * (c * scale - tile.position));
            // A point on the tile's axis halfway down the wall, which lies behind the wall as seen
            // from outside.
            const Vector3 inside = ToGltf(Vector3{0, -drop * 0.5f, 0});
            b.Polygon({upper[i], upper[j], lowC, lowA}, inside, wall);
        }
    }
    return m;
}

namespace {

// The sphere has a fixed detail level, independent of that of the tiles. WritePlanet refers to its
// node by the name "Surface".
Model WaterModel(const std::string& key, float radius) {
    std::vector<Vector3> vectors;
    std::vector<int> indices;
    HexsphereLayout::BuildSphere(vectors, indices, 3, radius);
    Model m;
    m.Add(key + "Water");
    const int n = m.Add("Surface", 0);
    MeshBuilder b(m.nodes[static_cast<std::size_t>(n)].mesh);
    Jitter jitter(4242);
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Color c = Shade(Color{0.2f, 0.5f, 0.85f, 0.8f}, jitter.Range(-0.04f, 0.04f));
        b.Polygon({ToGltf(vectors[static_cast<std::size_t>(indices[i])]), ToGltf(vectors[static_cast<std::size_t>(indices[i + 1])]),
                   ToGltf(vectors[static_cast<std::size_t>(indices[i + 2])])},
                  Vector3::Zero(), c);
    }
    Clip& idle = m.clips.emplace_back(Clip{"Idle", {}});
    Channel& spin = idle.channels.emplace_back();
    spin.node = n;
    spin.path = ChannelPath::Rotation;
    // Five keys make one full turn in 60 seconds. Steps of 90 degrees leave no doubt about the way
    // round, as interpolation between two rotations takes the shorter one. The last key is the
    // same orientation as the first, so the clip repeats without a jump.
    for (int k = 0; k <= 4; ++k) {
        spin.times.push_back(15.0f * static_cast<float>(k));
        const Quaternion q = Quaternion::AngleAxis(90.0f * static_cast<float>(k), Vector3::Up());
        spin.values.insert(spin.values.end(), {q.x, q.y, q.z, q.w});
    }
    return m;
}

std::vector<std::uint8_t> SkyTexture(Color top, Color horizon) {
    Image sky(256, 256);
    sky.Paint([&](int, int y) {
        // Row 0 has the top colour and row 255 the horizon's. The exponent holds the top colour
        // longer: halfway down, the mix is only about 0.38 toward the horizon.
        const float t = std::pow(static_cast<float>(y) / 255.0f, 1.4f);
        return Color{top.r + (horizon.r - top.r) * t, top.g + (horizon.g - top.g) * t, top.b + (horizon.b - top.b) * t, 1};
    });
    Jitter jitter(99);
    for (int i = 0; i < 9; ++i) {
        const float x = jitter.Range(10, 246), y = jitter.Range(110, 200);
        for (int k = 0; k < 4; ++k)
            sky.Fill(Circle(x + jitter.Range(-22, 22), y + jitter.Range(-5, 5), jitter.Range(8, 16)), Color{1, 1, 1, 0.55f});
    }
    return sky.Png();
}

// Adds `offset` to every id of a hand-written object (its own and the ones its fields name).
void OffsetIds(OJson& value, int offset) {
    // Every integer under a key "id" is shifted, at any depth, so references between hand-written
    // objects stay intact. A baked tile therefore cannot be named by its id here and is named by
    // "tileIndex" instead.
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (it.key() == "id" && it.value().is_number_integer())
                it.value() = it.value().get<int>() + offset;
            else
                OffsetIds(it.value(), offset);
        }
    } else if (value.is_array()) {
        for (auto& item : value) OffsetIds(item, offset);
    }
}

// A reference to a baked ground tile by its index, {"tileIndex": N}, becomes one to its GroundTile.
bool ResolveTileRefs(OJson& value, const std::vector<int>& tileComponents) {
    if (value.is_object()) {
        // Only an object with this single key is a reference. A "tileIndex" beside other keys is
        // an ordinary field and is left alone.
        if (value.size() == 1 && value.contains("tileIndex")) {
            // A value that is no integer becomes -1 and fails the range test below, just like an
            // index that is too large.
            const int index = value["tileIndex"].is_number_integer() ? value["tileIndex"].get<int>() : -1;
            if (index < 0 || static_cast<std::size_t>(index) >= tileComponents.size()) return false;
            value = OJson{{"id", tileComponents[static_cast<std::size_t>(index)]}};
            return true;
        }
        for (auto it = value.begin(); it != value.end(); ++it)
            if (!ResolveTileRefs(it.value(), tileComponents)) return false;
    } else if (value.is_array()) {
        for (auto& item : value)
            if (!ResolveTileRefs(item, tileComponents)) return false;
    }
    return true;
}

// The level lists the props of its elements (their Prop components, anywhere below an element).
void CollectProps(const OJson& object, OJson& propRefs) {
    if (object.contains("components") && object["components"].is_array())
        for (const OJson& component : object["components"])
            if (component.value("type", std::string()) == "Prop" && component.contains("id"))
                propRefs.push_back({{"id", component["id"]}});
    if (object.contains("children") && object["children"].is_array())
        for (const OJson& child : object["children"]) CollectProps(child, propRefs);
}

}  // namespace

// Bakes first, so a bad planet writes nothing. A bad element is found only after the models and
// the sky have been written; the function then returns false without writing the level prefab.
bool WritePlanet(ContentOutput& out, const Json& json, std::string& error) {
    BakedPlanet planet;
    if (!BakePlanet(json, planet, error)) return false;
    Description d;
    // The result needs no check, because BakePlanet has already read the same JSON successfully.
    Read(json, d, error);
    const std::string& key = planet.key;

    out.Write("planets/" + key + "Ground.glb", WriteGlb(GroundModel(planet)));
    out.List(key + "Ground" + MODEL_SUFFIX, "model", "planets/" + key + "Ground.glb");
    // Just under the nominal radius, so the water lies between the default sea floor at -0.3 and
    // the default shore at 0.15.
    out.Write("planets/" + key + "Water.glb", WriteGlb(WaterModel(key, d.radius - 0.05f)));
    out.List(key + "Water" + MODEL_SUFFIX, "model", "planets/" + key + "Water.glb");
    out.Write("planets/" + key + "Sky.png", SkyTexture(d.skyTop, d.skyHorizon));
    out.List(key + "Sky", "texture", "planets/" + key + "Sky.png");

    // Ids: 1 level, 2 its component; objects then components numbered on from there.
    int nextId = 1;
    // The numbering depends only on the order of the calls, so the same description gives the same
    // ids. Inserting a call shifts all the ids taken after it.
    auto id = [&nextId] { return nextId++; };
    const int levelObject = id(), levelComponent = id();
    const int planetObject = id(), planetComponent = id();
    const int orbiting = id(), rotating = id(), groundObject = id(), pivot = id(), spawnRoot = id();
    const int waterObject = id(), waterFilter = id(), waterRenderer = id();
    const std::size_t tileCount = planet.tiles.size();
    std::vector<int> tileObject(tileCount), tileComponent(tileCount), spawnObject(tileCount), surfaceObject(tileCount),
        surfaceFilter(tileCount), surfaceRenderer(tileCount), surfaceCollider(tileCount);
    // All tile ids are taken before any tile is written, because tiles refer to neighbours that
    // come later in the list. Twelve ids are used before this loop, so tile 0 holds 13 to 19, its
    // component being 14, and tile 1 starts at 20.
    for (std::size_t i = 0; i < tileCount; ++i) {
        tileObject[i] = id();
        tileComponent[i] = id();
        spawnObject[i] = id();
        surfaceObject[i] = id();
        surfaceFilter[i] = id();
        surfaceRenderer[i] = id();
        surfaceCollider[i] = id();
    }
    const std::string groundModel = key + "Ground" + MODEL_SUFFIX;

    OJson tiles = OJson::array();
    for (std::size_t i = 0; i < planet.tiles.size(); ++i) {
        const BakedTile& t = planet.tiles[i];
        OJson neighbourRefs = OJson::array();
        for (int n : t.neighbours) neighbourRefs.push_back({{"id", tileComponent[static_cast<std::size_t>(n)]}});
        // Serves as mesh, material and collider shape alike, since all three come from the same
        // node of the ground model.
        const OJson surfacePart = {{"address", groundModel}, {"node", "Tile" + std::to_string(t.index)}};
        OJson fields;
        // 0 stands for a hexagon and 1 for a tile with fewer corners.
        fields["type"] = t.hexagon ? 0 : 1;
        fields["biomeType"] = t.biome;
        fields["pawnSpawnPoint"] = {{"id", spawnObject[i]}};
        fields["surfaceMeshFilter"] = {{"id", surfaceFilter[i]}};
        fields["surfaceMeshRenderer"] = {{"id", surfaceRenderer[i]}};
        fields["surfaceMeshCollider"] = {{"id", surfaceCollider[i]}};
        fields["neighbourGroundTiles"] = neighbourRefs;
        fields["pathNodeIndexes"] = t.pathNodes;
        tiles.push_back({{"id", tileObject[i]},
                         {"name", "Tile" + std::to_string(t.index)},
                         {"position", Vec(t.position)},
                         {"rotation", Quat(t.rotation)},
                         {"components", OJson::array({{{"id", tileComponent[i]}, {"type", "GroundTile"}, {"fields", fields}}})},
                         {"children", OJson::array({
                              {{"id", surfaceObject[i]},
                               {"name", "Surface"},
                               {"layer", t.layer},
                               {"components", OJson::array({
                                   {{"id", surfaceFilter[i]}, {"type", "MeshFilter"}, {"fields", {{"mesh", surfacePart}}}},
                                   {{"id", surfaceRenderer[i]}, {"type", "MeshRenderer"}, {"fields", {{"materials", OJson::array({surfacePart})}}}},
                                   {{"id", surfaceCollider[i]}, {"type", "MeshCollider"}, {"fields", {{"sharedMesh", surfacePart}}}},
                               })}},
                              {{"id", spawnObject[i]}, {"name", "SpawnPoint"}, {"position", Vec({0, 1, 0})}}})}});
    }
    OJson nodes = OJson::array();
    for (std::size_t i = 0; i < planet.nodes.size(); ++i) {
        const BakedNode& n = planet.nodes[i];
        // The nodes keep the order in which they were baked, so "index" equals the place in the
        // array. The neighbour lists and the tiles' pathNodeIndexes count on that.
        nodes.push_back({{"position", Vec(n.position)},
                         {"groundTile", {{"id", tileComponent[static_cast<std::size_t>(n.tile)]}}},
                         {"neighbourNodeIndexes", n.neighbours},
                         {"index", static_cast<int>(i)}});
    }
    OJson spawnPoints = OJson::array();
    OJson spawnRefs = OJson::array();
    for (std::size_t k = 0; k < planet.spawnTiles.size(); ++k) {
        const BakedTile& t = planet.tiles[static_cast<std::size_t>(planet.spawnTiles[k])];
        const int sid = id();
        // One unit above the tile along its own up, and turned like the tile, so that whoever
        // appears here stands upright on it.
        spawnPoints.push_back({{"id", sid},
                               {"name", "SpawnPoint" + std::to_string(k)},
                               {"position", Vec(t.position + (t.rotation * Vector3::Up()))},
                               {"rotation", Quat(t.rotation)}});
        spawnRefs.push_back({{"id", sid}});
    }

    // Hand-written level elements, each placed on a tile (by index or the ground tile nearest a
    // direction), with their ids moved past the baked ones.
    OJson elements = OJson::array();
    OJson elementRefs = OJson::array();
    OJson propRefs = OJson::array();
    const int elementsRoot = id();
    const LevelCameraIds cameraIds = TakeLevelCameraIds(id);
    // The next multiple of 1000 above all baked ids: 1500 gives 2000, and 2000 gives 3000. No
    // further baked ids should be taken after this line. The offset is shared by all elements, so
    // they may refer to each other, but their ids must be unique across the whole description.
    const int idOffset = ((nextId / 1000) + 1) * 1000;
    for (const Json& element : d.elements) {
        if (!element.is_object() || !element.contains("object") || !element["object"].is_object()) {
            error = "an element of " + key + " has no \"object\"";
            return false;
        }
        // An index given by hand wins over a direction and may name any tile, the sea included.
        // The search by direction takes only tiles that hold path nodes.
        int tile = element.value("tile", -1);
        if (tile < 0 && element.contains("direction")) {
            const Vector3 dir = ReadVector(element["direction"], Vector3::Up()).Normalized();
            float best = -2;
            for (const BakedTile& t : planet.tiles)
                if (t.pathNodes.size() > 0 && Vector3::Dot(t.position.Normalized(), dir) > best) {
                    best = Vector3::Dot(t.position.Normalized(), dir);
                    tile = t.index;
                }
        }
        if (tile < 0 || static_cast<std::size_t>(tile) >= planet.tiles.size()) {
            error = "an element of " + key + " names no tile of the planet";
            return false;
        }
        // Going through text turns the plain JSON into the ordered kind, which the rest of the
        // prefab uses.
        OJson object = OJson::parse(element["object"].dump());
        OffsetIds(object, idOffset);
        // After OffsetIds on purpose: the ids filled in here belong to baked tiles and must not be
        // shifted.
        if (!ResolveTileRefs(object, tileComponent)) {
            error = "an element of " + key + " names a tile index the planet does not have";
            return false;
        }
        const BakedTile& t = planet.tiles[static_cast<std::size_t>(tile)];
        const float turn = element.value("turn", 0.0f);
        // Replaces any position or rotation the object had. The turn, in degrees, is applied in
        // the tile's own space, so it spins the element about the tile's up.
        object["position"] = Vec(t.position);
        object["rotation"] = Quat(t.rotation * Quaternion::AngleAxis(turn, Vector3::Up()));
        if (object.contains("id")) elementRefs.push_back({{"id", object["id"]}});
        CollectProps(object, propRefs);
        elements.push_back(std::move(object));
    }

    OJson tileRefs = OJson::array();
    for (int c : tileComponent) tileRefs.push_back({{"id", c}});
    OJson levelFields;
    if (!d.skybox.empty()) levelFields["skybox"] = {{"address", d.skybox}};
    levelFields["planet"] = {{"id", planetComponent}};
    levelFields["props"] = propRefs;
    levelFields["cameraPivot"] = {{"id", pivot}};
    levelFields["resourceTypesOnPlanet"] = d.resourceTypesOnPlanet;
    levelFields["sharkActivationDelay"] = Num(d.sharkActivationDelay);
    levelFields["sharkEnabled"] = d.sharkEnabled;
    if (d.shark >= 0) levelFields["shark"] = {{"id", d.shark + idOffset}};
    levelFields["playerSpawnTile"] = {{"id", tileComponent[static_cast<std::size_t>(planet.spawnTile)]}};
    levelFields["playerSpawnPoints"] = spawnRefs;
    // "pathNodeCount" is the number of rays asked for and may be larger than the number of nodes
    // in the list.
    levelFields["pathfinding"] = {{"pathNodes", nodes},
                                  {"pathNodeCount", d.pathNodeCount},
                                  {"pathNodeRadius", Num(d.pathNodeRadius)},
                                  {"neighbourNodeRange", Num(d.neighbourNodeRange)}};
    levelFields["levelCameraType"] = d.levelCameraType;
    levelFields["levelCameras"] = LevelCamerasField(cameraIds);
    // The planet comes first, followed by the elements in the order of the description.
    levelFields["levelElementObjects"] = [&] {
        OJson refs = OJson::array();
        refs.push_back({{"id", planetObject}});
        for (const auto& r : elementRefs) refs.push_back(r);
        return refs;
    }();
    // Entry i is the component of tile i, since tileComponent is filled in index order.
    levelFields["groundTiles"] = tileRefs;

    OJson planetFields = {{"planetType", 0},
                          {"orbitingContent", {{"id", orbiting}}},
                          {"rotatingContent", {{"id", rotating}}},
                          {"orbitingTorque", Vec(Vector3::Zero())},
                          {"rotatingTorque", Vec(Vector3::Zero())},
                          {"radius", Num(d.radius)},
                          {"gravity", Num(d.gravity)},
                          {"groundClippingThresshold", Num(d.groundClippingThresshold)}};
    const OJson waterPart = {{"address", key + "Water" + MODEL_SUFFIX}, {"node", "Surface"}};
    // The parents of the tiles, spawn points and elements get no position or rotation of their
    // own, so the planet-space placements computed above can be used directly as local ones.
    // Moving a group under a placed parent would shift everything below it.
    OJson root = {
        {"id", levelObject},
        {"name", key + "Level"},
        {"components", OJson::array({{{"id", levelComponent}, {"type", "Level"}, {"fields", levelFields}}})},
        {"children",
         OJson::array({
             {{"id", planetObject},
              {"name", "Planet"},
              {"components", OJson::array({{{"id", planetComponent}, {"type", "Planet"}, {"fields", planetFields}}})},
              {"children", OJson::array({{{"id", orbiting}, {"name", "OrbitingContent"}},
                                         {{"id", rotating}, {"name", "RotatingContent"}},
                                         {{"id", groundObject}, {"name", "Ground"}, {"children", tiles}},
                                         {{"id", waterObject},
                                          {"name", "Water"},
                                          {"components", OJson::array({
                                              {{"id", waterFilter}, {"type", "MeshFilter"}, {"fields", {{"mesh", waterPart}}}},
                                              {{"id", waterRenderer}, {"type", "MeshRenderer"}, {"fields", {{"materials", OJson::array({waterPart})}}}},
                                          })}}})}},
             {{"id", pivot}, {"name", "CameraPivot"}, {"children", LevelCameraObjects(cameraIds, d.radius, pivot)}},
             {{"id", spawnRoot}, {"name", "SpawnPoints"}, {"children", spawnPoints}},
             {{"id", elementsRoot}, {"name", "Elements"}, {"children", elements}},
         })}};
    OJson document = {{"kind", "prefab"}, {"objects", OJson::array({root})}};
    out.Write("planets/" + key + "Level.json", document.dump() + "\n");
    out.List(key + "Level", "prefab", "planets/" + key + "Level.json");
    return true;
}

}  // namespace content
