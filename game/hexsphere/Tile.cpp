/*
 * Implements a planet tile's geometry, mouse handling, placed objects, materials and mesh editing.
 * Initialize comes first, since the colour and material methods do nothing to the rendering
 * without the renderer it finds. Mouse events go to the shared Pointer or out through the click
 * event. Extrude rebuilds or adjusts the mesh, hands it to both collider and filter, and on the
 * first extrusion picks the group material again. TileMaterial is the base that SetGroupID and
 * SetMaterial record and that SetHighlight returns to.
 */
#include "hexsphere/Tile.h"

#include "hexsphere/ClockwiseComparer.h"
#include "hexsphere/Hexsphere.h"
#include "hexsphere/NavigationManager.h"
#include "hexsphere/Pointer.h"
#include "hexsphere/TileMeshData.h"

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/render/MeshFilter.h"

#include <algorithm>
#include <cstddef>
#include <unordered_set>

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::MeshCollider;
using engine::MeshFilter;
using engine::Object;
using engine::Quaternion;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;

namespace {

// The collision mesh holds its own copy of the vertices and triangles, so later edits to the
// render mesh do not reach the collider until a new copy is handed over.
std::shared_ptr<const engine::TriangleMesh> CollisionMeshOf(const Mesh& mesh) {
    auto collision = std::make_shared<engine::TriangleMesh>();
    collision->vertices = mesh.Vertices();
    collision->triangles = mesh.Triangles();
    return collision;
}

}  // namespace

void Tile::Initialize() {
    tileRenderer = GetComponent<engine::Renderer>();
    id = ID++;
}

Vector3 Tile::center() const {
    if (const engine::Renderer* r = tileRenderer.Get()) return r->bounds().center;
    return transform()->Position();
}

Vector3 Tile::FaceCenter() const {
    const float scale = parentPlanet ? parentPlanet->planetScale : 1.0f;
    // ExtrudedHeight is kept unscaled: a height of 0.5 on a planet of scale 2 lifts the face by 1
    // unit. An inverted tile's up axis points at the planet's centre, so the offset is negated to
    // match Extrude, which moves outward.
    const Vector3 offset = transform()->Up() * (ExtrudedHeight * scale);
    return transform()->Position() + (IsInverted ? -offset : offset);
}

Vector2 Tile::GetCoordinates() const {
    const Hexsphere* planet = parentPlanet.Get();
    if (!planet) return Vector2::Zero();
    const engine::Transform* p = planet->transform();
    const Vector3 d = transform()->Position() - p->Position();
    // Angle runs from 0 at the up pole to 180 at the opposite one, so 30 degrees from the pole
    // gives latitude 60, the equator 0 and the far pole -90.
    const float latitude = 90.0f - Vector3::Angle(d, p->Up());
    const float longitude = Vector3::SignedAngle(Vector3::ProjectOnPlane(d, p->Up()), p->Forward(), p->Up());
    return {latitude, longitude};
}

void Tile::OnPointerEnter() {
    if (Pointer* pointer = Pointer::instance.Get()) pointer->setPointer(PointerStatus::TILE, FaceCenter(), transform()->Up());
}

void Tile::OnPointerExit() {
    if (Pointer* pointer = Pointer::instance.Get()) pointer->unsetPointer();
}

void Tile::OnPointerDown() { OnTileClickedAction.Invoke(this); }

void Tile::pathfindingDrawDemo() {
    if (!selectedTile) {
        selectedTile = this;
        return;
    }
    // A second click on the same tile keeps it selected. The selection also survives a failed
    // search below, so another goal can be tried from the same start.
    if (selectedTile.Get() == this) return;
    const NavigationManager* navigation = parentPlanet ? parentPlanet->navManager.Get() : nullptr;
    if (!navigation) return;
    NavigationManager::Path path;
    if (navigation->findPath(selectedTile.Get(), this, path)) {
        navigation->drawPath(path);
        selectedTile = nullptr;
    }
}

void Tile::placeObject(GameObject* obj) {
    if (!obj) return;
    engine::Transform* t = obj->transform();
    t->SetPosition(FaceCenter());
    t->SetRotation(Quaternion::FromToRotation(Vector3::Up(), transform()->Up()));
    t->SetParent(transform());
    PlacedObjects.emplace_back(obj);
}

void Tile::DeleteLastPlacedObject() {
    if (PlacedObjects.empty()) return;
    Object::DestroyImmediate(PlacedObjects.back().Get());
    PlacedObjects.pop_back();
}

void Tile::DeletePlacedObjects() {
    // Taken out first: destroying an object may run code that looks at the list.
    std::vector<Ref<GameObject>> placed = std::move(PlacedObjects);
    // A moved-from vector has unspecified contents, so it is cleared to be certainly empty before
    // any object is destroyed.
    PlacedObjects.clear();
    for (const Ref<GameObject>& obj : placed)
        if (obj) Object::DestroyImmediate(obj.Get());
}

// Works in world space: the vector from the planet's centre to the point is lengthened by the
// offset and converted back, so a point 10 units out with an offset of 0.5 ends 10.5 out. Each
// vertex follows its own radius, so a raised face also widens slightly. The point must not lie at
// the planet's centre, where there is no direction.
Vector3 Tile::Raise(Vector3 localPoint, Vector3 planetPosition, float offset) const {
    const Vector3 r = transform()->TransformPoint(localPoint) - planetPosition;
    return transform()->InverseTransformPoint(r + r.Normalized() * offset + planetPosition);
}

void Tile::Extrude(float heightDelta) {
    const Hexsphere* planet = parentPlanet.Get();
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!planet || !filter || !filter->SharedMesh()) {
        engine::Debug::LogWarning("Tile can't be extruded without its planet and mesh", this);
        return;
    }
    ExtrudedHeight += heightDelta;
    // Only the change is applied, since the top vertices already carry earlier extrusions: going
    // from height 0.2 to 0.5 moves them by 0.3 times the scale.
    const float offset = heightDelta * planet->planetScale;
    const Vector3 planetPosition = planet->transform()->Position();
    // The tile's own mesh is changed in place; any other mesh is copied first.
    Mesh* mesh = filter->SharedMesh() == ownMesh.get() ? ownMesh.get() : filter->mesh();

    if (!hasBeenExtruded) {
        std::vector<Vector3> bottom = mesh->Vertices();
        const Vector3 middle = tileRenderer ? transform()->InverseTransformPoint(tileRenderer->bounds().center)
                                            : mesh->bounds().center;
        // Sorting comes before the top ring is built, so top[i] is the raised copy of bottom[i]
        // and the two rings share one order.
        ClockwiseComparer(middle).Sort(bottom);
        std::vector<Vector3> top;
        top.reserve(bottom.size());
        for (Vector3 b : bottom) top.push_back(Raise(b, planetPosition, offset));

        TileMeshData prism = TileMeshData::Prism(bottom, top, mesh->Triangles(), isHexagon);
        mesh->SetVertices(std::move(prism.vertices));
        mesh->SetTriangles(std::move(prism.triangles));
        mesh->RecalculateNormals();
        mesh->SetUV(std::move(prism.uvs));
        GiveMeshToColliderAndFilter(mesh);
        // Set before SetGroupID, which reads this flag to choose between the flat and the extruded
        // material lists.
        hasBeenExtruded = true;
        SetGroupID(GroupID);
    } else {
        std::vector<Vector3> vertices = mesh->Vertices();
        // Later extrusions move only the prism's top vertices, so the base stays in place and the
        // side walls stretch.
        for (int i : TileMeshData::PrismTopVertices(isHexagon)) {
            if (i >= static_cast<int>(vertices.size())) continue;
            vertices[static_cast<std::size_t>(i)] = Raise(vertices[static_cast<std::size_t>(i)], planetPosition, offset);
        }
        mesh->SetVertices(std::move(vertices));
        mesh->RecalculateBounds();
        GiveMeshToColliderAndFilter(mesh);
    }
}

// The caller must make sure a mesh filter exists, as Extrude does at its start; the collider is
// optional.
void Tile::GiveMeshToColliderAndFilter(Mesh* mesh) {
    if (MeshCollider* collider = GetComponent<MeshCollider>()) collider->SetSharedMesh(CollisionMeshOf(*mesh));
    GetComponent<MeshFilter>()->SetMesh(mesh);
}

void Tile::SetGroupID(int groupId) {
    GroupID = groupId;
    const Hexsphere* planet = parentPlanet.Get();
    engine::Renderer* r = tileRenderer.Get();
    // The group number is already stored here, so a negative group is remembered while the current
    // material stays.
    if (!planet || !r || groupId < 0) return;
    const auto& materials = isHexagon ? (hasBeenExtruded ? planet->GroupMaterials_HexExtruded : planet->GroupMaterials_Hex)
                                      : (hasBeenExtruded ? planet->GroupMaterials_PentExtruded : planet->GroupMaterials_Pent);
    if (static_cast<std::size_t>(groupId) >= materials.size()) return;
    r->SetSharedMaterial(materials[static_cast<std::size_t>(groupId)].Get());
    TileMaterial = r->SharedMaterial();
}

void Tile::SetColor(Color col) {
    engine::Renderer* r = tileRenderer.Get();
    if (!r) return;
    // TileMaterial is not touched, so the next SetHighlight call replaces this colour with the
    // base material.
    if (Material* own = r->material()) own->SetColor(col);
}

void Tile::SetMaterial(Material* mat) {
    TileMaterial = mat;
    if (engine::Renderer* r = tileRenderer.Get()) r->SetSharedMaterial(mat);
}

void Tile::SetHighlight(bool hilighted) {
    engine::Renderer* r = tileRenderer.Get();
    if (!r) return;
    // Going back to the base first, and adding to the base colour below, keeps repeated highlights
    // from building up: a red of 0.5 becomes 0.7 with the default highlight however often it is
    // switched on.
    r->SetSharedMaterial(TileMaterial.Get());
    if (!hilighted || !TileMaterial) return;
    // The renderer's own copy of the base material (a former copy is dropped by the line above).
    r->material()->SetColor(HilightColor + TileMaterial->color());
}

std::vector<Tile*> Tile::GetConnectedGroup() {
    std::vector<Tile*> group;
    std::unordered_set<const Tile*> visited;
    std::vector<Tile*> stack{this};
    while (!stack.empty()) {
        Tile* tile = stack.back();
        stack.pop_back();
        // A tile can be pushed by several neighbours before it is popped, so this test keeps it
        // from entering the group twice.
        if (!visited.insert(tile).second) continue;
        group.push_back(tile);
        for (const Ref<Tile>& neighbour : tile->neighborTiles) {
            Tile* n = neighbour.Get();
            if (n && n->GroupID == GroupID && !visited.count(n)) stack.push_back(n);
        }
    }
    return group;
}

void Tile::SaveMeshData() {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    // Without a mesh the earlier saved copy is left as it was.
    if (!filter || !filter->SharedMesh()) return;
    const Mesh& mesh = *filter->SharedMesh();
    Vertices = mesh.Vertices();
    Triangles = mesh.Triangles();
    UVs = mesh.UV();
}

void Tile::RestoreMesh() {
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (filter && !filter->SharedMesh()) {
        auto mesh = std::make_unique<Mesh>();
        mesh->SetVertices(Vertices);
        mesh->SetTriangles(Triangles);
        mesh->SetUV(UVs);
        mesh->RecalculateBounds();
        mesh->RecalculateNormals();
        filter->SetSharedMesh(mesh.get());
        // Moving the unique_ptr keeps the mesh's address, so the filter's pointer stays valid. The
        // filter is switched first, so a former ownMesh is freed only once the filter refers to
        // the new one.
        ownMesh = std::move(mesh);
    }
    RestoreCollision();
}

void Tile::RestoreCollision() {
    MeshCollider* collider = GetComponent<MeshCollider>();
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!collider || !filter) return;
    // A filter without a mesh clears the collider's mesh too, so no old collision shape remains.
    collider->SetSharedMesh(filter->SharedMesh() ? CollisionMeshOf(*filter->SharedMesh()) : nullptr);
}
