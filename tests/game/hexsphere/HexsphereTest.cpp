// Building a planet of tile objects or one combined mesh, and the authoring operations.

#include "HexsphereFixture.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using engine::MeshFilter;
using engine::MeshRenderer;
using engine::Quaternion;
using engine::Vector3;
using hexspheretest::HexsphereTest;

// Outward direction of a tile's front face, from its mesh, in world space.
Vector3 FaceNormal(const Tile& tile) {
    const auto& mesh = *tile.GetComponent<MeshFilter>()->SharedMesh();
    const auto& v = mesh.Vertices();
    const auto t = mesh.Triangles();
    // The first three indices stand for the whole face, since a tile is flat. The cross product
    // takes its sign from the winding, so this shows which way the mesh is drawn, independently of
    // the tile's up axis. The mesh must hold at least one triangle.
    return tile.transform()->TransformDirection(Vector3::Cross(v[t[1]] - v[t[0]], v[t[2]] - v[t[0]]).Normalized());
}

TEST_F(HexsphereTest, TileObjectsWithPentagonsNeighboursMeshesAndMaterials) {
    struct Case {
        int level;
        int tiles;
    };
    // The tile count is 10 * 4^level + 2: level 0 gives 12, level 1 gives 42 and level 2 gives 10
    // * 16 + 2 = 162.
    for (const Case c : {Case{0, 12}, Case{1, 42}, Case{2, 162}}) {
        SCOPED_TRACE(c.level);
        // The id counter is static and runs on from planet to planet, so it is read before the
        // build. Tile i must then have the id firstId + i, which also fixes that ids follow the
        // order of the list.
        const int firstId = Tile::ID;
        Hexsphere* planet = BuiltPlanet(c.level);
        ASSERT_EQ(static_cast<int>(planet->tiles.size()), c.tiles);
        EXPECT_EQ(planet->TileCount, c.tiles);
        EXPECT_TRUE(planet->tilesGenerated);
        EXPECT_EQ(planet->transform()->ChildCount(), c.tiles);

        int pentagons = 0;
        for (std::size_t i = 0; i < planet->tiles.size(); ++i) {
            const Tile* tile = planet->tiles[i].Get();
            ASSERT_NE(tile, nullptr);
            const std::size_t sides = tile->isHexagon ? 6 : 5;
            if (!tile->isHexagon) ++pentagons;
            EXPECT_EQ(tile->gameObject()->name, "Tile");
            EXPECT_EQ(tile->transform()->Parent(), planet->transform());
            EXPECT_EQ(tile->getID(), firstId + static_cast<int>(i));
            EXPECT_EQ(tile->parentPlanet.Get(), planet);
            EXPECT_EQ(tile->GroupID, 0);
            engine::Material* expectedMaterial = tile->isHexagon ? planet->GroupMaterials_Hex[0].Get() : planet->GroupMaterials_Pent[0].Get();
            EXPECT_EQ(tile->TileMaterial.Get(), expectedMaterial);
            EXPECT_EQ(tile->GetComponent<MeshRenderer>()->SharedMaterial(), expectedMaterial);

            const auto& mesh = *tile->GetComponent<MeshFilter>()->SharedMesh();
            EXPECT_EQ(mesh.Vertices().size(), sides);
            // A convex polygon with n corners splits into n - 2 triangles, so a hexagon has 4 (12
            // indices) and a pentagon has 3 (9 indices).
            EXPECT_EQ(mesh.Triangles().size(), 3 * (sides - 2));
            EXPECT_EQ(mesh.UV().size(), sides);
            // The position doubles as the outward direction because this planet stands at the
            // origin.
            const Vector3 outward = tile->transform()->Position().Normalized();
            EXPECT_GT(Vector3::Dot(tile->transform()->Up(), outward), 0.99f);
            // The up axis and the winding are checked apart: a tile could stand upright and still
            // have its triangles turned inward, where they would be culled. A dot product above
            // 0.99 allows about 8 degrees.
            EXPECT_GT(Vector3::Dot(FaceNormal(*tile), outward), 0.99f);
            ASSERT_NE(tile->GetComponent<engine::MeshCollider>(), nullptr);
            EXPECT_EQ(tile->GetComponent<engine::MeshCollider>()->SharedMesh()->TriangleCount(),
                      static_cast<int>(sides) - 2);

            ASSERT_EQ(tile->neighborTiles.size(), sides);
            std::set<const Tile*> distinct;
            // Neighbour links must be set, lead to another tile and run both ways. The path search
            // walks these lists, so a one-way link would allow a route in one direction and not in
            // the other.
            for (const auto& n : tile->neighborTiles) {
                ASSERT_TRUE(n);
                distinct.insert(n.Get());
                EXPECT_NE(n.Get(), tile);
                const auto& back = n->neighborTiles;
                EXPECT_TRUE(std::any_of(back.begin(), back.end(), [&](const auto& b) { return b.Get() == tile; }));
            }
            // A neighbour listed twice would leave the set smaller than the number of sides, even
            // though the list has the right length.
            EXPECT_EQ(distinct.size(), sides);
        }
        // The count stays at twelve whatever the level: a closed sphere of hexagons and pentagons
        // with three meeting at each corner needs exactly twelve pentagons. Finer levels add
        // hexagons.
        EXPECT_EQ(pentagons, 12);
        engine::Application::Shutdown();
    }
}

TEST_F(HexsphereTest, DetailLevelIsClampedAndWrittenBack) {
    // Levels outside 0 to 5 are moved to the nearer end, and the field itself changes, so later
    // readers of detailLevel see the level that was really built.
    Hexsphere* low = MakePlanet(-1);
    low->BuildPlanet();
    EXPECT_EQ(low->detailLevel, 0);
    EXPECT_EQ(low->TileCount, 12);

    Hexsphere* high = MakePlanet(7);
    high->GenerateAsSingleMesh = true;
    high->BuildPlanet();
    EXPECT_EQ(high->detailLevel, 5);
    // With the level held at 5 there are 10 * 4^5 + 2 = 10242 tile centres.
    EXPECT_EQ(high->vectors.size(), 10242u);
    // Tiles share no vertices in the combined mesh: 12 pentagons give 60 and 10230 hexagons give
    // 61380, together 61440.
    EXPECT_EQ(high->GetComponent<MeshFilter>()->SharedMesh()->VertexCount(), 12 * 5 + (10242 - 12) * 6);
}

TEST_F(HexsphereTest, PlanetAwayFromTheOriginKeepsItsPlaceWithTilesAroundIt) {
    Hexsphere* planet = MakePlanet(1, 2);
    const Vector3 position{10, -3, 4};
    const Quaternion rotation = Quaternion::Euler(30, 45, 10);
    // The planet is placed before the build, so the build has to take an existing position and
    // rotation into account instead of assuming the origin.
    planet->transform()->SetPositionAndRotation(position, rotation);
    planet->BuildPlanet();

    EXPECT_EQ(planet->transform()->Position(), position);
    EXPECT_EQ(planet->transform()->Rotation(), rotation);
    for (const auto& tile : planet->tiles) {
        const Vector3 offset = tile->transform()->Position() - position;
        // The radius is 2. The slack is there because the centre of a flat tile lies somewhat
        // inside the sphere through the vertices.
        EXPECT_NEAR(offset.Magnitude(), 2.0f, 0.25f);
        EXPECT_GT(Vector3::Dot(tile->transform()->Up(), offset.Normalized()), 0.99f);
    }
    // The tiles turned with the planet: the tile built on the icosahedron vertex (0, a, b) is there
    // in the planet's frame.
    const Vector3 vertexDirection = rotation * Vector3{0, 0.8506508f, 0.5257311f};
    // The direction is turned by the planet's rotation first, because tile positions are compared
    // in world space.
    const Tile* onVertex = TileToward(planet, vertexDirection);
    // Pentagons sit on the icosahedron's own vertices, so a hexagon here would mean that the tiles
    // had not turned with the planet. The dot product below allows less than one degree.
    EXPECT_FALSE(onVertex->isHexagon);
    EXPECT_GT(Vector3::Dot((onVertex->transform()->Position() - position).Normalized(), vertexDirection), 0.9999f);
}

TEST_F(HexsphereTest, InvertedPlanetTilesFaceTheCentre) {
    Hexsphere* planet = MakePlanet(1);
    planet->Invert = true;
    planet->BuildPlanet();
    for (const auto& tile : planet->tiles) {
        // Inverting leaves the tiles where they are on the sphere, so the position still gives the
        // outward direction. Both the up axis and the winding must point against it.
        const Vector3 outward = tile->transform()->Position().Normalized();
        EXPECT_TRUE(tile->IsInverted);
        EXPECT_LT(Vector3::Dot(tile->transform()->Up(), outward), -0.99f);
        EXPECT_LT(Vector3::Dot(FaceNormal(*tile), outward), -0.99f);
    }
}

TEST_F(HexsphereTest, StartRegistersTheNumberedPlanetAndBuildsOnlyWhenAsked) {
    struct Case {
        bool generateOnPlay, alreadyGenerated;
        int tilesAfter;
    };
    // The third case claims to be generated already while holding no tiles. Its list staying empty
    // shows that the start trusts the flag and does not build a second time.
    for (const Case c : {Case{true, false, 12}, Case{false, false, 0}, Case{true, true, 0}}) {
        // The instance list and the id counter are static and may hold entries from earlier cases,
        // so the checks compare against the values read here.
        const std::size_t instances = Hexsphere::planetInstances.size();
        const int nextId = Hexsphere::Planet_ID;
        Hexsphere* planet = MakePlanet(0);
        planet->generateOnPlay = c.generateOnPlay;
        planet->tilesGenerated = c.alreadyGenerated;
        // The first frame runs the planet's start, so the flags have to be set before it.
        Step();
        EXPECT_EQ(Hexsphere::Planet_ID, nextId + 1);
        ASSERT_EQ(Hexsphere::planetInstances.size(), instances + 1);
        EXPECT_EQ(Hexsphere::planetInstances.back().Get(), planet);
        EXPECT_EQ(static_cast<int>(planet->tiles.size()), c.tilesAfter);
        EXPECT_EQ(planet->tilesGenerated, c.generateOnPlay || c.alreadyGenerated);
        // Another frame must change nothing: building belongs to the start and does not repeat on
        // update.
        Step();
        EXPECT_EQ(static_cast<int>(planet->tiles.size()), c.tilesAfter);
    }
}

TEST_F(HexsphereTest, SingleMeshHoldsEveryTileAndNoTileObjects) {
    Hexsphere* planet = MakePlanet(1, 3);
    // The mode is read by BuildPlanet, so it has to be chosen before the call.
    planet->GenerateAsSingleMesh = true;
    planet->transform()->SetPosition({5, 0, 0});
    planet->BuildPlanet();

    // In this mode the tile bookkeeping stays as on an unbuilt planet: no list, no count and no
    // generated flag. Code that asks tilesGenerated therefore gets false although a mesh exists.
    EXPECT_TRUE(planet->tiles.empty());
    EXPECT_EQ(planet->TileCount, 0);
    EXPECT_FALSE(planet->tilesGenerated);
    EXPECT_EQ(planet->transform()->ChildCount(), 0);  // the helper object is gone
    EXPECT_EQ(planet->transform()->Position(), (Vector3{5, 0, 0}));
    // One material covers the whole mesh, so the first hexagon material is used for the pentagons
    // too.
    EXPECT_EQ(planet->GetComponent<MeshRenderer>()->SharedMaterial(), planet->GroupMaterials_Hex[0].Get());

    const auto& mesh = *planet->GetComponent<MeshFilter>()->SharedMesh();
    // Level 1 has 12 pentagons and 30 hexagons, which gives 60 + 180 = 240 vertices with none
    // shared.
    const int vertices = 12 * 5 + 30 * 6;
    ASSERT_EQ(mesh.VertexCount(), vertices);
    ASSERT_EQ(mesh.Normals().size(), static_cast<std::size_t>(vertices));
    const auto triangles = mesh.Triangles();
    // Pentagons bring 12 * 3 = 36 triangles and hexagons 30 * 4 = 120, so 156 triangles make 468
    // indices.
    EXPECT_EQ(triangles.size(), static_cast<std::size_t>(3 * (12 * 3 + 30 * 4)));
    // Flat tiles lie a little inside the vertex sphere.
    EXPECT_GT(mesh.bounds().extents.x, 2.5f);
    EXPECT_LT(mesh.bounds().extents.x, 3.0f);
    // Every triangle faces outward, along its corners' normal (the tile's centre from the
    // planet's, not normalised).
    for (std::size_t t = 0; t < triangles.size(); t += 3) {
        const Vector3 a = mesh.Vertices()[triangles[t]], b = mesh.Vertices()[triangles[t + 1]],
                      c = mesh.Vertices()[triangles[t + 2]];
        const Vector3 normal = mesh.Normals()[triangles[t]];
        // The length lies near the radius of 3 because the normal is an unscaled offset between
        // centres. A unit normal would fail here, so a change that normalises them shows up.
        EXPECT_GT(normal.Magnitude(), 2.5f);
        EXPECT_LT(normal.Magnitude(), 3.0f);
        EXPECT_GT(Vector3::Dot(Vector3::Cross(b - a, c - a).Normalized(), normal.Normalized()), 0.99f) << t;
    }
}

TEST_F(HexsphereTest, SingleMeshKeepsARendererAlreadyThere) {
    Hexsphere* planet = MakePlanet(0);
    planet->GenerateAsSingleMesh = true;
    engine::Material* own = NewMaterial("own");
    // The renderer is added before the build, which must then keep its material and not put the
    // group material in its place.
    planet->gameObject()->AddComponent<MeshRenderer>()->SetSharedMaterial(own);
    planet->BuildPlanet();
    EXPECT_EQ(planet->GetComponent<MeshRenderer>()->SharedMaterial(), own);
    EXPECT_EQ(planet->GetComponent<MeshFilter>()->SharedMesh()->VertexCount(), 60);
}

TEST_F(HexsphereTest, TileCollidersByType) {
    Hexsphere* none = MakePlanet(0);
    none->GenerateTileColliders = false;
    none->BuildPlanet();
    // The lookup asks for the base type, so a collider of whatever shape would be found.
    EXPECT_EQ(none->tiles[0]->GetComponent<engine::Collider>(), nullptr);

    Hexsphere* spheres = MakePlanet(0);
    spheres->TileColliderType = TileColliderType::Sphere;
    spheres->BuildPlanet();
    const auto* sphere = spheres->tiles[0]->GetComponent<engine::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    // These bounds serve the box planet below as well. Both planets are made with the same
    // arguments, so their first tiles have equal meshes.
    const auto& bounds = spheres->tiles[0]->GetComponent<MeshFilter>()->SharedMesh()->bounds();
    // The radius is the largest half extent, so the sphere spans the tile along its longest axis.
    EXPECT_FLOAT_EQ(sphere->Radius(), std::max({bounds.extents.x, bounds.extents.y, bounds.extents.z}));

    Hexsphere* boxes = MakePlanet(0);
    boxes->TileColliderType = TileColliderType::Box;
    boxes->BuildPlanet();
    const auto* box = boxes->tiles[0]->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Size(), bounds.Size());
}

TEST_F(HexsphereTest, ARayTowardTheCentreHitsTheTileThere) {
    Hexsphere* planet = BuiltPlanet(2, 2);
    // The move comes after the build, so the ray finds the tile only if the colliders follow the
    // planet's transform.
    planet->transform()->SetPosition({0, 10, 0});
    const Vector3 direction = Vector3{0.3f, 0.8f, -0.5f}.Normalized();
    engine::RaycastHit hit;
    // The ray starts 5 from the centre of a planet of radius 2, so it meets the near side after
    // about 3, well within the limit of 10. The far side also lies in range, hence the nearest hit
    // counts.
    ASSERT_TRUE(engine::Physics::Raycast(Vector3{0, 10, 0} + direction * 5, -direction, hit, 10));
    const Tile* expected = TileToward(planet, direction);
    EXPECT_EQ(hit.collider->GetComponent<Tile>(), expected);
}

TEST_F(HexsphereTest, RandomRegionsDrawOneGroupPerTile) {
    Hexsphere* planet = BuiltPlanet(0);
    std::vector<std::uint32_t> draws;
    // The scripted draws run from 0 to 11 and a tile's group is its draw modulo 3: tile 4 gets
    // group 1, and tile 5 gets group 2.
    for (std::uint32_t i = 0; i < 12; ++i) draws.push_back(i);
    engine::Random::ScriptDraws(draws);
    const std::uint64_t before = engine::Random::DrawCount();
    planet->generateRandomRegions();
    // A draw more or less would shift the groups of the tiles that follow, so the number of draws
    // is checked along with the result.
    EXPECT_EQ(engine::Random::DrawCount() - before, 12u);
    for (std::size_t i = 0; i < 12; ++i) {
        const Tile& tile = *planet->tiles[i];
        EXPECT_EQ(tile.GroupID, static_cast<int>(i % 3));
        // Group 2 is the one that cannot be walked on, so tiles 2, 5, 8 and 11 end up blocked.
        EXPECT_EQ(tile.navigable, i % 3 != 2);
        // At level 0 all twelve tiles are pentagons, so the pentagon materials apply throughout.
        EXPECT_EQ(tile.TileMaterial.Get(), planet->GroupMaterials_Pent[i % 3].Get());
    }
}

TEST_F(HexsphereTest, DeletingTilesReturnsToTheUnbuiltState) {
    Hexsphere* planet = BuiltPlanet(1);
    // This reference is kept aside from the planet's list to see whether the tile object itself is
    // destroyed, and not merely dropped from the list.
    const engine::Ref<Tile> first = planet->tiles[0];
    planet->tiles[5] = nullptr;  // a missing tile is skipped
    planet->deleteTiles();
    // No frame has passed since the call, so the tiles must be gone at once and not at the end of
    // the frame.
    EXPECT_FALSE(first);
    EXPECT_EQ(planet->transform()->ChildCount(), 1);  // the tile that was no longer listed
    EXPECT_TRUE(planet->tiles.empty());
    EXPECT_TRUE(planet->vectors.empty());
    EXPECT_TRUE(planet->indices.empty());
    EXPECT_EQ(planet->TileCount, 0);
    EXPECT_FALSE(planet->tilesGenerated);
}

TEST_F(HexsphereTest, RemovingCollidersAndScaling) {
    Hexsphere* planet = BuiltPlanet(0);
    planet->removeTileColliders();
    // The colliders are looked up after a frame has passed, unlike deleted tiles, which are
    // checked right after the call.
    Step();
    for (const auto& tile : planet->tiles) EXPECT_EQ(tile->GetComponent<engine::Collider>(), nullptr);

    planet->setWorldScale(2.5f);
    EXPECT_EQ(planet->transform()->LocalScale(), (Vector3{2.5f, 2.5f, 2.5f}));
    EXPECT_FLOAT_EQ(planet->planetScale, 2.5f);
}

TEST_F(HexsphereTest, SignedAngleAgainstThePlaneNormal) {
    struct Case {
        Vector3 a, b, normal;
        float expected;
    };
    // The size is the plain angle between a and b, and the sign tells on which side of the normal
    // their cross product lies, so swapping the first pair turns -90 into 90. Equal vectors have a
    // zero cross product and must still give 0.
    const Case cases[] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, -90},  // left-handed: x cross z points down
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 90},
        {{1, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0},
        {{1, 0, 0}, {-1, 1, 0}, {0, 0, 1}, 135},
    };
    for (const Case& c : cases) EXPECT_NEAR(Hexsphere::SignedAngle(c.a, c.b, c.normal), c.expected, 1e-3f) << c.a << c.b;
}

}  // namespace
