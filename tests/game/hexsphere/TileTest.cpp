// Tile operations: extrusion, coordinates, groups and materials, placed objects, saved meshes.

#include "HexsphereFixture.h"

#include "hexsphere/TileMeshData.h"

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cstddef>

namespace {

using engine::Color;
using engine::GameObject;
using engine::MeshFilter;
using engine::MeshRenderer;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using hexspheretest::HexsphereTest;

// Refers to the live mesh rather than a snapshot, so a test that compares shapes before and after
// a call copies the vertices first. The tile needs a MeshFilter that holds a mesh, as neither is
// checked here.
const engine::Mesh& MeshOf(const Tile& tile) { return *tile.GetComponent<MeshFilter>()->SharedMesh(); }

// Distance of a vertex of the tile's mesh from the planet's centre.
float Radius(const Tile& tile, int vertex) {
    // Vertices are stored in the tile's local space. They are taken to world space before the
    // planet's position is subtracted, so the distance holds for a moved planet too. The tile must
    // have its parentPlanet.
    const Vector3 world = tile.transform()->TransformPoint(MeshOf(tile).Vertices()[static_cast<std::size_t>(vertex)]);
    return (world - tile.parentPlanet->transform()->Position()).Magnitude();
}

// Goes by the order of the planet's list. The callers use the result unchecked, so they must ask
// for a shape the planet has.
Tile* FirstTile(const Hexsphere* planet, bool hexagon) {
    for (const auto& tile : planet->tiles)
        if (tile->isHexagon == hexagon) return tile.Get();
    return nullptr;
}

TEST_F(HexsphereTest, FirstExtrusionBuildsThePrism) {
    struct Case {
        bool hexagon;
        std::size_t vertices, triangles;
    };
    // The counts follow from the prism's parts: n corners on top and four vertices of its own for
    // each wall, so 6 + 6 * 4 = 30 and 5 + 5 * 4 = 25. The top takes n - 2 triangles and each wall
    // two, so 4 + 12 = 16 and 3 + 10 = 13; there is no bottom face.
    for (const Case c : {Case{true, 30, 16}, Case{false, 25, 13}}) {
        SCOPED_TRACE(c.hexagon);
        Hexsphere* planet = BuiltPlanet(1);
        // Off the world's origin, so that a rise measured from the origin would not pass for one
        // measured from the planet's centre.
        planet->transform()->SetPosition({3, 1, 2});
        Tile* tile = FirstTile(planet, c.hexagon);
        const int n = c.hexagon ? 6 : 5;
        // A copy, because the mesh is read again after the extrusion and the flat corners are
        // still needed then.
        const std::vector<Vector3> flat = MeshOf(*tile).Vertices();

        tile->Extrude(0.5f);
        const auto& mesh = MeshOf(*tile);
        EXPECT_TRUE(tile->hasBeenExtruded);
        EXPECT_FLOAT_EQ(tile->ExtrudedHeight, 0.5f);
        ASSERT_EQ(mesh.Vertices().size(), c.vertices);
        // The index list holds three entries per triangle, while the collider's TriangleCount
        // below counts whole triangles.
        EXPECT_EQ(mesh.Triangles().size(), 3 * c.triangles);
        EXPECT_EQ(mesh.UV(), c.hexagon ? TileMeshData::HexagonUVs() : TileMeshData::PentagonUVs());
        EXPECT_EQ(mesh.Normals().size(), c.vertices);
        EXPECT_EQ(tile->GetComponent<engine::MeshCollider>()->SharedMesh()->TriangleCount(), static_cast<int>(c.triangles));
        engine::Material* extruded = c.hexagon ? planet->GroupMaterials_HexExtruded[0].Get() : planet->GroupMaterials_PentExtruded[0].Get();
        EXPECT_EQ(tile->TileMaterial.Get(), extruded);
        EXPECT_EQ(tile->GetComponent<MeshRenderer>()->SharedMaterial(), extruded);

        // The top corners are the flat corners raised along the planet's radius; the walls'
        // bottoms are the flat corners themselves, in clockwise order.
        const auto& v = mesh.Vertices();
        for (int i = 0; i < n; ++i) {
            // Wall i owns four vertices from n + 4 * i: its bottom corner, the next wall's bottom
            // corner, then the two top corners above them. For a hexagon's wall 1 that is 10 to
            // 13, so vertex 12 equals top corner 1 and vertex 11 equals vertex 14, where wall 2
            // starts.
            const std::size_t bottom = static_cast<std::size_t>(n + 4 * i);
            EXPECT_NEAR(Radius(*tile, i) - Radius(*tile, n + 4 * i), 0.5f, 2e-5f) << i;
            EXPECT_EQ(v[bottom + 2], v[static_cast<std::size_t>(i)]) << i;
            // The remainder closes the ring: for a hexagon's last wall, vertex 27 must equal
            // vertex 6, the start of wall 0.
            EXPECT_EQ(v[bottom + 1], v[static_cast<std::size_t>(n + 4 * ((i + 1) % n))]) << i;
            // Only membership is asked for, since the flat mesh may list its corners in another
            // order than the walls do.
            EXPECT_NE(std::find(flat.begin(), flat.end(), v[bottom]), flat.end()) << i;
        }
        // Each case builds its own planet, so nothing taken from this one may be used past this
        // point.
        engine::Application::Shutdown();
    }
}

TEST_F(HexsphereTest, LaterExtrusionsMoveOnlyTheTop) {
    Hexsphere* planet = BuiltPlanet(1);
    Tile* tile = FirstTile(planet, true);
    const std::vector<Vector3> flat = MeshOf(*tile).Vertices();

    tile->Extrude(1);
    const std::vector<Vector3> prism = MeshOf(*tile).Vertices();
    // Extrude adds to the height it finds, so 1 and then -1 end at 0. The tile stays a prism of 30
    // vertices and does not turn back into the flat mesh.
    tile->Extrude(-1);
    const std::vector<Vector3> back = MeshOf(*tile).Vertices();
    EXPECT_FLOAT_EQ(tile->ExtrudedHeight, 0);
    ASSERT_EQ(back.size(), 30u);
    const std::vector<int> tops = TileMeshData::PrismTopVertices(true);
    for (int i = 0; i < 30; ++i) {
        const bool top = std::find(tops.begin(), tops.end(), i) != tops.end();
        // The top vertices are the face's corners 0 to 5 and the upper two of each wall. Face
        // corner 1 stands over 6 + 4 * 1 = 10; a wall's upper vertex stands over the one two
        // places before it, so 12 over 10 and 13 over 11.
        if (top) {
            // Back on the flat tile: each top corner meets the wall bottom below it.
            const int bottom = i < 6 ? 6 + 4 * i : i - 2;
            EXPECT_LT((back[i] - back[bottom]).Magnitude(), 1e-5f) << i;
            EXPECT_NE(back[i], prism[i]) << i;
        } else {
            // Compared as plain floats with no tolerance: the bottoms must be left untouched, not
            // moved away and back. The tops above get a tolerance because they went up and down
            // again.
            EXPECT_EQ(back[i].x, prism[i].x) << i;
            EXPECT_EQ(back[i].y, prism[i].y) << i;
            EXPECT_EQ(back[i].z, prism[i].z) << i;
        }
    }
    // The flat corners are the walls' bottoms, in clockwise order.
    for (Vector3 corner : flat)
        EXPECT_TRUE(std::any_of(back.begin() + 6, back.end(), [&](Vector3 v) { return (v - corner).Magnitude() < 1e-6f; }));
}

// SetExtrusionHeight takes the height to end at, where Extrude takes a change. ExtrudedHeight
// keeps the number given, and the planet's scale enters only into the distance the top rises.
TEST_F(HexsphereTest, ExtrusionHeightsScaleWithThePlanet) {
    struct Case {
        float planetScale, first, target, expectedRise;
    };
    // In the first row 0.5 and then 2 rises by 2, not 2.5. In the second the scale doubles it, 2 *
    // 2 = 4, and in the third the top comes down from 1 to 0.25.
    const Case cases[] = {{1, 0.5f, 2, 2}, {2, 0.5f, 2, 4}, {1, 1, 0.25f, 0.25f}};
    for (const Case& c : cases) {
        Hexsphere* planet = BuiltPlanet(1);
        planet->planetScale = c.planetScale;
        Tile* tile = FirstTile(planet, false);
        // Measured after the scale is set, so the difference checked below is the extrusion's
        // alone.
        const float flatRadius = Radius(*tile, 0);
        tile->SetExtrusionHeight(c.first);
        tile->SetExtrusionHeight(c.target);
        EXPECT_FLOAT_EQ(tile->ExtrudedHeight, c.target);
        EXPECT_NEAR(Radius(*tile, 0), flatRadius + c.expectedRise, 1e-4f);
        const Vector3 expectedFace = tile->transform()->Position() + tile->transform()->Up() * c.expectedRise;
        EXPECT_LT((tile->FaceCenter() - expectedFace).Magnitude(), 1e-5f);
        engine::Application::Shutdown();
    }
}

TEST_F(HexsphereTest, InvertedTileFaceCentreLiesTowardTheCentre) {
    Hexsphere* planet = MakePlanet(0);
    // Set between making and building the planet, so that the build already sees it.
    planet->Invert = true;
    planet->BuildPlanet();
    Tile* tile = planet->tiles[0].Get();
    // Only the field is set and the mesh stays flat: FaceCenter works from the height, not from
    // the vertices.
    tile->ExtrudedHeight = 0.5f;
    // The tile's up already points inward; the offset is negated once more.
    EXPECT_EQ(tile->FaceCenter(), tile->transform()->Position() - tile->transform()->Up() * 0.5f);
}

TEST_F(HexsphereTest, ExtrusionWithoutAPlanetChangesNothing) {
    Hexsphere* planet = BuiltPlanet(0);
    Tile* tile = planet->tiles[0].Get();
    tile->parentPlanet = nullptr;
    // Must exist before the call, to catch the one entry Extrude logs when it gives up.
    engine::LogCapture capture;
    tile->Extrude(1);
    EXPECT_FLOAT_EQ(tile->ExtrudedHeight, 0);
    EXPECT_FALSE(tile->hasBeenExtruded);
    EXPECT_EQ(MeshOf(*tile).VertexCount(), 5);
    EXPECT_EQ(capture.Entries().size(), 1u);
}

TEST_F(HexsphereTest, CoordinatesOnThePlanet) {
    Hexsphere* level0 = BuiltPlanet(0);
    // The tile on the icosahedron vertex (b, 0, a): on the equator, 31.72 degrees from forward,
    // turning against the up axis.
    const Tile* onVertex = TileToward(level0, {0.5257311f, 0, 0.8506508f});
    // Latitude is in x and longitude in y, both in degrees. The angle's size is the arctangent of
    // 0.5257311 / 0.8506508.
    const Vector2 coordinates = onVertex->GetCoordinates();
    EXPECT_NEAR(coordinates.x, 0, 1e-3f);
    EXPECT_NEAR(coordinates.y, -31.7175f, 1e-3f);

    // A tile at the planet's own up pole, with the planet turned over.
    Hexsphere* level1 = BuiltPlanet(1);
    level1->transform()->SetPositionAndRotation({0, 0, 5}, Quaternion::Euler(0, 0, 90));
    const Tile* pole = TileToward(level1, level1->transform()->Up());
    // Latitude is measured against the planet's own up axis, so moving and turning the planet
    // leaves it at 90. Longitude has no meaning at a pole and is not checked.
    EXPECT_NEAR(pole->GetCoordinates().x, 90, 1e-2f);

    Tile* orphan = level1->tiles[3].Get();
    orphan->parentPlanet = nullptr;
    EXPECT_EQ(orphan->GetCoordinates(), Vector2::Zero());
}

TEST_F(HexsphereTest, ConnectedGroupWalksNeighboursOfTheSameGroupDepthFirst) {
    auto make = [](const char* name, int group) {
        Tile* t = GameObject::Create(name)->AddComponent<Tile>();
        t->GroupID = group;
        return t;
    };
    Tile* a = make("A", 0);
    Tile* b = make("B", 0);
    Tile* c = make("C", 0);
    Tile* d = make("D", 0);
    Tile* e = make("E", 1);
    a->neighborTiles = {b, e, c};
    b->neighborTiles = {a, d};
    c->neighborTiles = {a};
    d->neighborTiles = {b, e};
    e->neighborTiles = {a, d};
    // The order is that of a stack: a pushes b and c and skips e for its group, c is taken first
    // and adds nothing, then b, which pushes d. The links run both ways, so tiles already visited
    // must not be entered again.
    EXPECT_EQ(a->GetConnectedGroup(), (std::vector<Tile*>{a, c, b, d}));
    EXPECT_EQ(e->GetConnectedGroup(), (std::vector<Tile*>{e}));

    Hexsphere* planet = BuiltPlanet(1);
    Tile* lonely = planet->tiles[7].Get();
    // With the whole ring in another group, the tiles beyond it cannot be reached, whatever their
    // group.
    for (const auto& n : lonely->neighborTiles) n->GroupID = 1;
    EXPECT_EQ(lonely->GetConnectedGroup(), (std::vector<Tile*>{lonely}));
}

TEST_F(HexsphereTest, GroupsPickTheMaterialForShapeAndState) {
    Hexsphere* planet = BuiltPlanet(0);
    Tile* tile = planet->tiles[0].Get();
    auto* renderer = tile->GetComponent<MeshRenderer>();

    tile->SetGroupID(2);
    EXPECT_EQ(renderer->SharedMaterial(), planet->GroupMaterials_Pent[2].Get());
    EXPECT_EQ(tile->TileMaterial.Get(), planet->GroupMaterials_Pent[2].Get());

    tile->SetGroupID(3);  // beyond the materials: only the group changes
    EXPECT_EQ(tile->GroupID, 3);
    EXPECT_EQ(renderer->SharedMaterial(), planet->GroupMaterials_Pent[2].Get());

    // Writing the field alone changes no material; the extrusion then picks the extruded one by
    // the group it finds. The group must first come back within the material lists.
    tile->GroupID = 1;
    tile->Extrude(0.1f);
    EXPECT_EQ(renderer->SharedMaterial(), planet->GroupMaterials_PentExtruded[1].Get());
}

TEST_F(HexsphereTest, HighlightStartsFromTheTileMaterialEachTime) {
    Hexsphere* planet = BuiltPlanet(0);
    Tile* tile = planet->tiles[0].Get();
    auto* renderer = tile->GetComponent<MeshRenderer>();
    tile->TileMaterial->SetColor(Color{0.5f, 0.4f, 0.3f, 0.5f});

    tile->SetHighlight(true);
    // The second call must not build on the first: red goes from 0.5 to 0.7 and would reach 0.9 if
    // it started from the lit colour. Alpha goes to 1 rather than up by the same 0.2.
    tile->SetHighlight(true);
    ASSERT_NE(renderer->SharedMaterial(), tile->TileMaterial.Get());
    const Color lit = renderer->SharedMaterial()->color();
    EXPECT_FLOAT_EQ(lit.r, 0.7f);
    EXPECT_FLOAT_EQ(lit.g, 0.6f);
    EXPECT_FLOAT_EQ(lit.b, 0.5f);
    EXPECT_FLOAT_EQ(lit.a, 1.0f);
    // The highlight goes on a separate material. TileMaterial is the planet's group material, so
    // lighting it directly would change the group's own colour.
    EXPECT_FLOAT_EQ(tile->TileMaterial->color().r, 0.5f);

    tile->SetHighlight(false);
    EXPECT_EQ(renderer->SharedMaterial(), tile->TileMaterial.Get());

    // Colours what the renderer shows and leaves TileMaterial alone, whereas SetMaterial below
    // replaces both.
    tile->SetColor(Color::Red());
    EXPECT_EQ(renderer->SharedMaterial()->color(), Color::Red());
    EXPECT_EQ(tile->TileMaterial.Get(), planet->GroupMaterials_Pent[0].Get());

    engine::Material* other = NewMaterial("other");
    tile->SetMaterial(other);
    EXPECT_EQ(renderer->SharedMaterial(), other);
    EXPECT_EQ(tile->TileMaterial.Get(), other);
}

TEST_F(HexsphereTest, PlacedObjectsSitOnTheTopFace) {
    Hexsphere* planet = BuiltPlanet(1);
    Tile* tile = FirstTile(planet, true);
    // Raised first, so that the face's centre and the tile's own position differ and an object
    // left at the latter would be noticed.
    tile->Extrude(0.3f);
    tile->DeleteLastPlacedObject();  // nothing placed: nothing happens

    GameObject* tree = GameObject::Create("Tree");
    GameObject* rock = GameObject::Create("Rock");
    tile->placeObject(tree);
    tile->placeObject(rock);
    EXPECT_EQ(tree->transform()->Parent(), tile->transform());
    EXPECT_LT((tree->transform()->Position() - tile->FaceCenter()).Magnitude(), 1e-5f);
    EXPECT_GT(Vector3::Dot(tree->transform()->Up(), tile->transform()->Up()), 0.9999f);
    ASSERT_EQ(tile->PlacedObjects.size(), 2u);

    // The Ref turns false once its object is destroyed, which the raw pointer could not show. It
    // has to be taken while the rock still exists.
    const engine::Ref<GameObject> rockRef(rock);
    tile->DeleteLastPlacedObject();
    EXPECT_FALSE(rockRef);
    ASSERT_EQ(tile->PlacedObjects.size(), 1u);

    const engine::Ref<GameObject> treeRef(tree);
    GameObject* gone = GameObject::Create("Gone");
    tile->placeObject(gone);
    // Destroyed behind the tile's back, so the list still has an entry for it. Deleting the placed
    // objects must get past that entry, still destroy the tree and leave the list empty.
    engine::Object::DestroyImmediate(gone);
    tile->DeletePlacedObjects();
    EXPECT_FALSE(treeRef);
    EXPECT_TRUE(tile->PlacedObjects.empty());
}

TEST_F(HexsphereTest, SavedMeshIsRestoredWithItsCollision) {
    Hexsphere* planet = BuiltPlanet(1);
    Tile* tile = FirstTile(planet, true);
    tile->Extrude(0.2f);
    tile->SaveMeshData();
    const std::vector<Vector3> vertices = MeshOf(*tile).Vertices();
    ASSERT_EQ(tile->Vertices.size(), 30u);
    // 16 triangles of three indices each.
    EXPECT_EQ(tile->Triangles.size(), 48u);
    EXPECT_EQ(tile->UVs.size(), 30u);

    auto* filter = tile->GetComponent<MeshFilter>();
    auto* collider = tile->GetComponent<engine::MeshCollider>();
    // Both the shown and the collision mesh are taken away, so what is found after RestoreMesh can
    // only come from the saved arrays.
    filter->SetSharedMesh(nullptr);
    collider->SetSharedMesh(nullptr);
    tile->RestoreMesh();
    ASSERT_NE(filter->SharedMesh(), nullptr);
    EXPECT_EQ(filter->SharedMesh()->Vertices(), vertices);
    EXPECT_EQ(filter->SharedMesh()->Normals().size(), 30u);
    EXPECT_EQ(filter->SharedMesh()->UV(), TileMeshData::HexagonUVs());
    ASSERT_NE(collider->SharedMesh(), nullptr);
    EXPECT_EQ(collider->SharedMesh()->vertices, vertices);
    EXPECT_EQ(collider->SharedMesh()->TriangleCount(), 16);

    // A mesh already there is kept.
    engine::Mesh* kept = filter->SharedMesh();
    // With no saved vertices left, a rebuild could not give the same shape; the unchanged pointer
    // shows that none took place.
    tile->Vertices.clear();
    tile->RestoreMesh();
    EXPECT_EQ(filter->SharedMesh(), kept);
}

TEST_F(HexsphereTest, ClickRaisesTheTileEvent) {
    Hexsphere* planet = BuiltPlanet(0);
    Tile* tile = planet->tiles[4].Get();
    tile->OnPointerDown();  // no listener: nothing happens
    std::vector<Tile*> clicked;
    // The event belongs to the class, not to one tile, so the listener is told which tile was
    // clicked. The click made before subscribing is not delivered later, hence a single entry
    // below.
    auto token = Tile::OnTileClickedAction.Subscribe([&](Tile* t) { clicked.push_back(t); });
    tile->OnPointerDown();
    EXPECT_EQ(clicked, (std::vector<Tile*>{tile}));
}

TEST_F(HexsphereTest, CentreIsTheMiddleOfTheRenderedBounds) {
    Hexsphere* planet = BuiltPlanet(1);
    Tile* tile = FirstTile(planet, true);
    // The mesh's bounds are in local space. A box is symmetric about its centre, so its
    // transformed centre is also the middle of the world box around it, however the tile is
    // turned.
    const Vector3 expected = tile->transform()->TransformPoint(MeshOf(*tile).bounds().center);
    EXPECT_LT((tile->center() - expected).Magnitude(), 1e-5f);
    EXPECT_EQ(tile->centerRenderer(), tile->center());
}

}  // namespace
