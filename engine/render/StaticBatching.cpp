/*
 * Joins the meshes of many renderers into one mesh per material and keeps the results in a
 * process-wide list. Both Combine overloads gather renderers, pass them to Merge and then mark the
 * ones it took, which removes them from Renderer::ForEach and from later merges. Batches() drops
 * dead batches each time it is asked for the list.
 */
#include "engine/render/StaticBatching.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <map>

namespace engine {
namespace {

std::vector<std::unique_ptr<StaticBatch>>& List() {
    static auto* list = new std::vector<std::unique_ptr<StaticBatch>>();  // outlives every static object
    return *list;
}

struct Building {
    std::unique_ptr<StaticBatch> batch;
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<Color> c;
    std::vector<int> indices;
};

// Merges the renderers' meshes; the renderers it took.
std::vector<MeshRenderer*> Merge(const std::vector<MeshRenderer*>& renderers, GameObject* root) {
    std::vector<MeshRenderer*> taken;
    // Vertices end up in the root's local space, or in world space when there is no root.
    const Matrix4x4 toRoot = root ? root->transform()->WorldToLocalMatrix() : Matrix4x4::Identity();
    std::map<Material*, Building> byMaterial;
    // The map sorts by pointer, which varies between runs; this list keeps the batches in the
    // order their materials were first met.
    std::vector<Material*> order;
    for (MeshRenderer* r : renderers) {
        if (r->IsPartOfStaticBatch()) continue;
        const MeshFilter* filter = r->GetComponent<MeshFilter>();
        const Mesh* mesh = filter ? filter->SharedMesh() : nullptr;
        if (!mesh) continue;
        if (mesh->VertexCount() == 0) {  // nothing to draw, but batched all the same
            taken.push_back(r);
            continue;
        }
        const Matrix4x4 m = toRoot * r->transform()->LocalToWorldMatrix();
        const auto materials = r->SharedMaterials();
        for (int s = 0; s < mesh->SubMeshCount(); ++s) {
            const auto& tris = mesh->GetTriangles(s);
            if (tris.empty()) continue;
            // Sub-meshes past the last material use the last one: with two materials, sub-mesh 2
            // takes materials[1]. Renderers without materials are grouped under null.
            Material* material = materials.empty() ? nullptr : materials[std::min<std::size_t>(static_cast<std::size_t>(s), materials.size() - 1)];
            Building& b = byMaterial[material];
            if (!b.batch) {
                b.batch = std::make_unique<StaticBatch>();
                b.batch->root = Ref<Transform>(root ? root->transform() : nullptr);
                // Kept apart from the weak handle so that Batches() can tell a batch made without
                // a root from one whose root has gone.
                b.batch->hasRoot = root != nullptr;
                b.batch->material = Ref<Material>(material);
                order.push_back(material);
            }
            // The sub-mesh's indices count from the start of its own mesh, so the whole vertex
            // list is appended and each index is shifted by the vertices already there: with 24
            // present, index 3 becomes 27.
            const int base = static_cast<int>(b.v.size());
            const auto& verts = mesh->Vertices();
            for (std::size_t i = 0; i < verts.size(); ++i) {
                b.v.push_back(m.MultiplyPoint3x4(verts[i]));
                // Missing normals, UVs and colours get defaults, so that every array stays as long
                // as the vertex array.
                b.n.push_back(mesh->Normals().empty() ? Vector3::Up() : m.MultiplyVector(mesh->Normals()[i]).Normalized());
                b.uv.push_back(mesh->UV().empty() ? Vector2::Zero() : mesh->UV()[i]);
                b.c.push_back(mesh->Colors().empty() ? Color::White() : mesh->Colors()[i]);
            }
            // Records where this renderer's indices lie in the combined list, so it must come
            // before they are appended: 6 indices added after 36 give start 36, count 6.
            b.batch->parts.push_back({Ref<Renderer>(r), static_cast<int>(b.indices.size()), static_cast<int>(tris.size())});
            for (const int t : tris) b.indices.push_back(t + base);
        }
        taken.push_back(r);
    }
    for (Material* material : order) {
        Building& b = byMaterial[material];
        auto mesh = std::make_unique<Mesh>("Combined Mesh (root: " + (root ? root->name : std::string("scene")) + ")");
        mesh->SetVertices(std::move(b.v));
        mesh->SetNormals(std::move(b.n));
        mesh->SetUV(std::move(b.uv));
        mesh->SetColors(std::move(b.c));
        mesh->SetTriangles(std::move(b.indices), 0, true);
        b.batch->mesh = std::move(mesh);
        List().push_back(std::move(b.batch));
    }
    return taken;
}

}  // namespace

void StaticBatching::Combine(GameObject* root) {
    if (!root) return;
    for (MeshRenderer* r : Merge(root->GetComponentsInChildren<MeshRenderer>(), root)) r->MarkStaticBatched();
}

// Takes renderers on the listed objects themselves, not on their children, and skips null objects.
// A null root is allowed here.
void StaticBatching::Combine(const std::vector<GameObject*>& objects, GameObject* root) {
    std::vector<MeshRenderer*> renderers;
    for (GameObject* go : objects)
        if (go)
            for (MeshRenderer* r : go->GetComponents<MeshRenderer>()) renderers.push_back(r);
    for (MeshRenderer* r : Merge(renderers, root)) r->MarkStaticBatched();
}

std::vector<std::unique_ptr<StaticBatch>>& StaticBatching::Batches() {
    auto& list = List();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const std::unique_ptr<StaticBatch>& b) {
                                  if (b->hasRoot && !b->root) return true;
                                  // One surviving renderer is enough to keep a batch.
                                  return std::none_of(b->parts.begin(), b->parts.end(), [](const StaticBatch::Part& p) { return static_cast<bool>(p.renderer); });
                              }),
               list.end());
    return list;
}

void StaticBatching::Clear() { List().clear(); }

}  // namespace engine
