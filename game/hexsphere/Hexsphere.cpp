/*
 * Turns a subdivided icosahedron into a tiled planet, as one scene object per tile or as one
 * combined mesh. BuildPlanet refills the vertex and index lists, derives a HexsphereLayout from
 * them and hands it to one of two builders, with the planet held unrotated at the origin
 * meanwhile. The tile builder creates the objects first and links neighbours afterwards; it alone
 * sets tilesGenerated, which Start checks before building. The grouping and collider methods walk
 * the tile list that this builder fills.
 */
#include "hexsphere/Hexsphere.h"

#include "hexsphere/ClockwiseComparer.h"
#include "hexsphere/HexsphereLayout.h"
#include "hexsphere/NavigationManager.h"
#include "hexsphere/TileMeshData.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cstddef>

using engine::GameObject;
using engine::Mesh;
using engine::MeshFilter;
using engine::MeshRenderer;
using engine::Object;
using engine::Quaternion;
using engine::Ref;
using engine::Transform;
using engine::Vector3;

void Hexsphere::Start() {
    planetId = Planet_ID++;
    planetInstances.emplace_back(this);
    if (generateOnPlay && !tilesGenerated) BuildPlanet();
    // A planet whose tiles were built before play skips the build above, so the list is handed
    // over here as well.
    if (navManager) navManager->worldTiles = tiles;
}

void Hexsphere::BuildPlanet() {
    Transform* planet = transform();
    const Vector3 position = planet->Position();
    const Quaternion rotation = planet->Rotation();
    // World-space steps below rely on this pose: the combined mesh stores world directions as its
    // normals, which match the planet's own axes only while it has no rotation.
    planet->SetPositionAndRotation(Vector3::Zero(), Quaternion::Identity());

    // The level actually used is written back, so a detailLevel of 9 reads 5 afterwards.
    detailLevel = HexsphereLayout::BuildSphere(vectors, indices, detailLevel, static_cast<float>(tileScale));
    const HexsphereLayout layout(vectors, indices);
    if (GenerateAsSingleMesh)
        BuildSingleMesh(layout);
    else
        BuildTiles(layout);

    planet->SetPositionAndRotation(position, rotation);
}

void Hexsphere::BuildTiles(const HexsphereLayout& layout) {
    tiles.clear();
    std::vector<Tile*> byEntry;
    byEntry.reserve(layout.Entries().size());
    tiles.reserve(layout.Entries().size());
    for (const HexsphereLayout::Entry& entry : layout.Entries()) {
        Tile* tile = CreateTile(entry.vertex, entry.triangles);
        tiles.emplace_back(tile);
        byEntry.push_back(tile);
    }
    // Linking waits until all tiles exist, because a tile's neighbours can come later in the entry
    // order. Neighbour numbers index byEntry, which runs parallel to the layout's entries.
    const std::vector<std::vector<int>> neighbours = layout.NeighbourIndices();
    for (std::size_t i = 0; i < byEntry.size(); ++i) {
        std::vector<Ref<Tile>>& list = byEntry[i]->neighborTiles;
        list.clear();
        list.reserve(neighbours[i].size());
        for (int n : neighbours[i]) list.emplace_back(byEntry[static_cast<std::size_t>(n)]);
    }
    tilesGenerated = true;
    TileCount = static_cast<int>(tiles.size());
    if (navManager) navManager->worldTiles = tiles;
}

Tile* Hexsphere::CreateTile(Vector3 center, const std::vector<MeshTriangle>& adjacentTris) {
    (void)center;  // the tile sits at the middle of its corners, which is near its vertex
    Transform* planet = transform();
    GameObject* go = GameObject::Create("Tile", planet);
    MeshFilter* filter = go->AddComponent<MeshFilter>();
    MeshRenderer* renderer = go->AddComponent<MeshRenderer>();
    Transform* t = go->transform();

    // The corners are points of the planet's space; the turn and the mesh are taken in world space.
    const std::vector<Vector3> corners = HexsphereLayout::Corners(adjacentTris);
    t->SetLocalPosition(HexsphereLayout::Average(corners));
    std::vector<Vector3> worldCorners;
    worldCorners.reserve(corners.size());
    for (Vector3 c : corners) worldCorners.push_back(planet->TransformPoint(c));
    const Vector3 outward = t->Position() - planet->Position();
    // The tile's forward axis points at its first corner and its up axis away from the planet, or
    // towards it when inverted. The position has to be set first, since outward is measured from
    // it.
    if (!worldCorners.empty()) t->LookAt(worldCorners.front(), Invert ? -outward : outward);

    std::vector<Vector3> localCorners;
    localCorners.reserve(corners.size());
    for (Vector3 c : worldCorners) localCorners.push_back(t->InverseTransformPoint(c));
    TileMeshData data = TileMeshData::Flat(std::move(localCorners));
    auto mesh = std::make_unique<Mesh>();
    mesh->SetVertices(std::move(data.vertices));
    mesh->SetTriangles(std::move(data.triangles));
    mesh->SetUV(std::move(data.uvs));
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    filter->SetSharedMesh(mesh.get());

    Tile* tile = go->AddComponent<Tile>();
    // The filter was given just a pointer; the tile takes ownership, so the mesh has to live as
    // long as the tile shows it.
    tile->ownMesh = std::move(mesh);
    tile->tileRenderer = renderer;
    tile->isHexagon = corners.size() == 6;
    if (GenerateTileColliders) {
        // Sphere and box colliders are fitted to the tile's mesh.
        const engine::Bounds& box = tile->ownMesh->bounds();
        switch (TileColliderType) {
            case ::TileColliderType::Mesh:
                go->AddComponent<engine::MeshCollider>();
                tile->RestoreCollision();
                break;
            case ::TileColliderType::Sphere: {
                auto* sphere = go->AddComponent<engine::SphereCollider>();
                sphere->SetCenter(box.center);
                sphere->SetRadius(std::max({box.extents.x, box.extents.y, box.extents.z}));
                break;
            }
            case ::TileColliderType::Box: {
                auto* cube = go->AddComponent<engine::BoxCollider>();
                cube->SetCenter(box.center);
                cube->SetSize(box.Size());
                break;
            }
        }
    }
    tile->IsInverted = Invert;
    tile->parentPlanet = this;
    tile->Initialize();
    tile->SetGroupID(0);
    return tile;
}

void Hexsphere::BuildSingleMesh(const HexsphereLayout& layout) {
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<MeshFilter>();
    if (!GetComponent<MeshRenderer>()) {
        MeshRenderer* renderer = gameObject()->AddComponent<MeshRenderer>();
        // Only a renderer added here gets the first hexagon material; one already on the planet
        // keeps its own.
        if (!GroupMaterials_Hex.empty()) renderer->SetSharedMaterial(GroupMaterials_Hex.front().Get());
    }
    GameObject* helper = GameObject::Create("Helper Transform", transform());

    std::vector<Vector3> vertices, normals;
    std::vector<int> triangles;
    for (const HexsphereLayout::Entry& entry : layout.Entries())
        GenerateTileSubMesh(entry.triangles, vertices, triangles, normals, helper->transform());

    auto mesh = std::make_unique<Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    mesh->SetNormals(std::move(normals));
    mesh->RecalculateBounds();
    filter->SetSharedMesh(mesh.get());
    // The filter already points at the new mesh when this assignment frees the previous one, so it
    // is not left referring to a destroyed mesh.
    combinedMesh = std::move(mesh);
    Object::DestroyImmediate(helper);
}

void Hexsphere::GenerateTileSubMesh(const std::vector<MeshTriangle>& adjacentTris, std::vector<Vector3>& vertices,
                                    std::vector<int>& triangles, std::vector<Vector3>& normals, Transform* helper) {
    const Transform* planet = transform();
    const int start = static_cast<int>(vertices.size());
    const std::vector<Vector3> corners = HexsphereLayout::Corners(adjacentTris);
    const Vector3 centre = HexsphereLayout::Average(corners);

    const Vector3 up = planet->TransformPoint(centre) - planet->Position();
    helper->SetLocalPosition(centre);
    // Turning the helper's up axis to the tile's normal lays the corners near its x-z plane, the
    // plane whose angles ClockwiseComparer sorts by. With Invert the axis points inward, so the
    // order is clockwise as seen from the centre.
    helper->SetRotation(Quaternion::FromToRotation(Vector3::Up(), Invert ? -up : up));

    std::vector<Vector3> local;
    local.reserve(corners.size());
    for (Vector3 c : corners) {
        local.push_back(helper->InverseTransformPoint(planet->TransformPoint(c)));
        normals.push_back(up);
    }
    ClockwiseComparer(Vector3::Zero()).Sort(local);
    for (Vector3 c : local) vertices.push_back(planet->InverseTransformPoint(helper->TransformPoint(c)));
    const int n = static_cast<int>(corners.size());
    // A fan around the first corner: six corners from start 12 give (12, 13, 14), (12, 14, 15),
    // (12, 15, 16) and (12, 16, 17). A pentagon gives three triangles, and fewer than three
    // corners give none.
    for (int k = 0; k + 2 < n; ++k) triangles.insert(triangles.end(), {start, start + k + 1, start + k + 2});
}

void Hexsphere::generateRandomRegions() {
    const int groups = static_cast<int>(GroupMaterials_Hex.size());
    for (const Ref<Tile>& tile : tiles) {
        if (!tile) continue;
        const int group = engine::Random::Range(0, groups);
        tile->SetGroupID(group);
        // Assigned for both outcomes, so a tile that leaves group 2 becomes navigable again.
        tile->navigable = group != 2;
    }
}

void Hexsphere::removeTileColliders() {
    for (const Ref<Tile>& tile : tiles)
        if (tile) Object::Destroy(tile->GetComponent<engine::Collider>());
}

void Hexsphere::setWorldScale(float scale) {
    transform()->SetLocalScale({scale, scale, scale});
    planetScale = scale;
}

void Hexsphere::deleteTiles() {
    // The list is moved out first, so code that runs during destruction finds the planet without
    // tiles; the clear makes sure the moved-from vector is empty.
    std::vector<Ref<Tile>> doomed = std::move(tiles);
    tiles.clear();
    for (const Ref<Tile>& tile : doomed)
        if (tile) Object::DestroyImmediate(tile->gameObject());
    indices.clear();
    vectors.clear();
    TileCount = 0;
    tilesGenerated = false;
}

float Hexsphere::SignedAngle(Vector3 a, Vector3 b, Vector3 planeNorm) {
    const float angle = Vector3::Angle(a, b);
    // With planeNorm (0, 1, 0), a = (1, 0, 0) and b = (0, 0, 1) have the cross product (0, -1, 0),
    // so the result is -90. Parallel or opposite vectors give a zero cross product and keep the
    // positive angle.
    return Vector3::Dot(Vector3::Cross(a, b), planeNorm) < 0 ? -angle : angle;
}
