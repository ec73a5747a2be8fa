/*
 * Builds the test scene in one pass: global render settings, camera and sun, a tiled planet, three
 * animated crates, a catalogue model when there is one, and a canvas with text. Materials and
 * meshes made on the way go into one store that lasts as long as the process, and renderers get
 * plain pointers into it. After the build, the crates and the model move through a small behaviour
 * that turns its object each frame and can make it bob. Order matters on the planet, whose tiles
 * are combined once they have their materials and place.
 */
#include "RenderDemo.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/StaticBatching.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hexsphere/Hexsphere.h"

#include <cmath>
#include <memory>
#include <vector>

namespace demo {
namespace {

using namespace engine;

// What the scene owns beyond its objects: materials and meshes live for the whole run.
struct Assets {
    std::vector<std::unique_ptr<Material>> materials;
    std::vector<std::unique_ptr<Mesh>> meshes;
    // Kept here so that the handle outlives the block in which the model is loaded and copied.
    AssetHandle<GameObject> model;
};

// Created on first use and never deleted, so no destructor at exit can free a material or mesh
// that something still points to.
Assets& Kept() {
    static auto* assets = new Assets();
    return *assets;
}

// The store owns the material and the caller borrows it. The pointer stays good as the vector
// grows, because growth moves the unique_ptrs and not the materials.
Material* MakeMaterial(Color color, const char* shader = "Standard") {
    auto m = std::make_unique<Material>(shader);
    m->SetColor(color);
    Kept().materials.push_back(std::move(m));
    return Kept().materials.back().get();
}

// A unit cube with split normals (each face its own four vertices).
Mesh* Cube() {
    auto mesh = std::make_unique<Mesh>("Cube");
    std::vector<Vector3> v;
    std::vector<int> t;
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& n : normals) {
        // a and b span the face at right angles to n. For n = (1, 0, 0), a is (0, 1, 0) and b is
        // (0, 0, 1), so the corner x = -1, y = -1 lands on (0.5, -0.5, -0.5).
        const Vector3 a = std::abs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        const Vector3 b = Vector3::Cross(n, a);
        const int base = static_cast<int>(v.size());
        for (const auto& [x, y] : {std::pair{-1, -1}, {-1, 1}, {1, 1}, {1, -1}})
            v.push_back((n + a * static_cast<float>(x) + b * static_cast<float>(y)) * 0.5f);
        // Clockwise seen from outside.
        const Vector3 face = Vector3::Cross(v[base + 1] - v[base], v[base + 2] - v[base]);
        // The cross product tells which way the corners run, and the order is swapped when it
        // points inwards. On the +x face it is (-1, 0, 0), against n, so the second order is used.
        if (Vector3::Dot(face, n) > 0) t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        else t.insert(t.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    mesh->SetVertices(std::move(v));
    mesh->SetTriangles(std::move(t));
    // Needs vertices and triangles in place. As no two faces share a vertex, each corner takes its
    // own face's normal and the edges stay hard.
    mesh->RecalculateNormals();
    Kept().meshes.push_back(std::move(mesh));
    return Kept().meshes.back().get();
}

class Spin : public Behaviour {
public:
    Vector3 speed{0, 45, 0};
    // Height of the swing to either side of home; 0 leaves the position alone. With 0.25 the
    // object moves between 0.25 below and 0.25 above, once in about 3.14 s.
    float bob = 0;
    Vector3 home;

protected:
    void Start() override { home = transform()->Position(); }
    void Update() override {
        transform()->Rotate(speed * Time::DeltaTime());
        // Set from home and not added to the current position, so the swing cannot drift. While
        // bob is above 0, a move made elsewhere after Start is overwritten.
        if (bob > 0) transform()->SetPosition(home + Vector3{0, std::sin(Time::Time() * 2.0f) * bob, 0});
    }
};

RectTransform* Box(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 size, Vector2 position) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchorMin(anchorMin);
    rt->SetAnchorMax(anchorMax);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// The one anchor serves as both minimum and maximum, which pins the box to a point of its parent
// instead of stretching it.
Text* Label(const char* name, Transform* parent, const char* text, float size, TextAnchor alignment, Vector2 anchor, Vector2 box,
            Vector2 position) {
    RectTransform* rt = Box(name, parent, anchor, anchor, box, position);
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->SetText(text);
    label->fontSize = size;
    label->alignment = alignment;
    return label;
}

}  // namespace

// Each call creates another full set of objects and adds to the store, so call it once per run.
void BuildRenderDemo() {
    // Sky, fog and light.
    Shader::SetGlobalColor("_SkyOverlayColorStart", Color{0.95f, 0.78f, 0.62f, 1});
    Shader::SetGlobalColor("_SkyOverlayColorEnd", Color{0.22f, 0.45f, 0.85f, 1});
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogColor = Color{0.9f, 0.8f, 0.72f, 1};
    // Linear fog is absent up to 9 units, half strength at 18.5 and full at 28. The crates rest
    // about 8 units from the camera and stay clear of it.
    RenderSettings::fogStartDistance = 9;
    RenderSettings::fogEndDistance = 28;
    RenderSettings::ambientMode = AmbientMode::Trilight;
    RenderSettings::ambientSkyColor = Color{0.42f, 0.46f, 0.56f, 1};
    RenderSettings::ambientEquatorColor = Color{0.36f, 0.34f, 0.32f, 1};
    RenderSettings::ambientGroundColor = Color{0.2f, 0.17f, 0.14f, 1};

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 50;
    camera->clearFlags = CameraClearFlags::Skybox;
    cameraObject->transform()->SetPosition({0, 2.5f, -11});
    // Comes after SetPosition, since the direction to the target depends on where the camera
    // stands.
    cameraObject->transform()->LookAt(Vector3{0, 0.6f, 0});

    GameObject* sun = GameObject::Create("Sun");
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->color = Color{1, 0.96f, 0.88f, 1};
    light->intensity = 0.85f;
    sun->transform()->SetEulerAngles({40, 35, 0});

    // A planet of tiles in three colours, combined into one batch per colour.
    auto* planet = GameObject::Create("Planet")->AddComponent<Hexsphere>();
    planet->detailLevel = 3;
    planet->GenerateTileColliders = false;
    planet->tileScale = 2;
    planet->GroupMaterials_Hex = {Ref<Material>(MakeMaterial({0.38f, 0.7f, 0.32f, 1})), Ref<Material>(MakeMaterial({0.58f, 0.55f, 0.5f, 1})),
                                  Ref<Material>(MakeMaterial({0.25f, 0.5f, 0.85f, 1}))};
    // Pentagons reuse the hexagons' materials, which keeps the planet at three materials and not
    // six.
    planet->GroupMaterials_Pent = planet->GroupMaterials_Hex;
    planet->BuildPlanet();
    planet->generateRandomRegions();
    planet->transform()->SetPosition({0, -2.6f, 0});
    // Comes after the regions and the move, so that the tiles are combined with their final
    // materials and place.
    StaticBatching::Combine(planet->gameObject());

    Mesh* cube = Cube();
    const Color colours[3] = {{0.95f, 0.45f, 0.2f, 1}, {0.95f, 0.85f, 0.3f, 1}, {0.7f, 0.35f, 0.85f, 1}};
    for (int i = 0; i < 3; ++i) {
        GameObject* go = GameObject::Create("Crate");
        go->AddComponent<MeshFilter>()->SetSharedMesh(cube);
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(MakeMaterial(colours[i]));
        go->transform()->SetPosition({-1.5f + 1.5f * static_cast<float>(i), 1.5f, -3.0f});
        go->transform()->SetLocalScale(Vector3::One() * 0.8f);
        auto* spin = go->AddComponent<Spin>();
        // The crates turn about x at 20, 40 and 60, so they fall out of step. Their bob reads the
        // same clock and stays together.
        spin->speed = {20.0f * static_cast<float>(i + 1), 40, 10};
        spin->bob = 0.25f;
    }
    if (AssetCatalogue::Exists("RenderDemoModel")) {
        Kept().model = AssetCatalogue::LoadAssetNow<GameObject>("RenderDemoModel");
        if (GameObject* model = Kept().model.Result()) {
            // Only the copy is placed and spun; the loaded model stays as it was.
            GameObject* copy = Instantiate(model);
            copy->transform()->SetPosition({0, 0.6f, -3});
            copy->AddComponent<Spin>()->speed = {0, 30, 0};
        }
    }

    // The overlay: a title panel and labels.
    GameObject* canvasObject = GameObject::Create("Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1080, 1920};
    canvas->matchWidthOrHeight = 0.5f;
    Transform* root = canvasObject->transform();

    // Anchored along the whole top edge, so the width is the parent's less 80: 1000 on a canvas
    // 1080 wide.
    RectTransform* panel = Box("Panel", root, {0, 1}, {1, 1}, {-80, 330}, {0, -215});
    panel->gameObject()->AddComponent<Image>()->color = Color{0.08f, 0.1f, 0.16f, 1};
    // The group's alpha also covers the title and subtitle, which are the panel's children. The
    // hint hangs from the root and sets its own.
    panel->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.85f);
    Label("Title", panel, "Quorvane", 120, TextAnchor::UpperCenter, {0.5f, 1}, {900, 150}, {0, -85});
    Label("Subtitle", panel, "<color=#ffd27a>行星 1</color>  采集 · 精炼 · 建造", 60, TextAnchor::UpperCenter, {0.5f, 1}, {900, 90}, {0, -220});
    Label("Hint", root, "Window test scene: the game's start-up is not there yet.\nEsc or closing the window quits.", 40,
          TextAnchor::LowerCenter, {0.5f, 0}, {1000, 120}, {0, 90})
        ->color = Color{1, 1, 1, 0.9f};
}

}  // namespace demo
