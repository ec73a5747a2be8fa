// The tile-navigation demo: a planet of hexagonal and pentagonal tiles in a window. Hovering a
// tile marks and highlights it, clicking sends the unit there along the path found (drawn as a
// line) while the orbit camera swings after it; the arrow keys (or WASD) orbit and the wheel
// zooms. T draws the generator's triangles for ten seconds. Esc closes the window.
#include "../CommandLine.h"
#include "hexsphere/CameraController.h"
#include "hexsphere/Hexsphere.h"
#include "hexsphere/MobileUnit.h"
#include "hexsphere/NavigationDemo.h"
#include "hexsphere/NavigationManager.h"
#include "hexsphere/Pointer.h"
#include "hexsphere/TilePointerInput.h"

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/io/File.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GlRenderer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace engine;

namespace {

// The defaults and limits are repeated by hand from Options and Parse, such as 0 to 5 for
// --detail, so change them together.
constexpr const char* USAGE =
    "usage: qv_hexdemo [--window WIDTHxHEIGHT] [--frames N] [--screenshot PATH] [--detail N]\n"
    "                  [--seed N] [--triangles] [--input FILE]\n"
    "  --window WxH        the window's size in pixels (default 1280x800)\n"
    "  --frames N          frames to run (default: until the window closes)\n"
    "  --screenshot PATH   writes the last drawn frame as a PNG when the run ends\n"
    "  --detail N          subdivisions of the planet, 0 to 5 (default 3)\n"
    "  --seed N            seeds the tile groups (default 1)\n"
    "  --triangles         draws the generator's triangles from the start\n"
    "  --input FILE        plays recorded input instead of the window's (one event a line:\n"
    "                      \"<frame> mouse_move X Y\", \"<frame> mouse_down X Y\", ...)\n";

struct Options {
    int width = 1280, height = 800;
    // -1 is passed on to Application::Run and means until the window closes. It cannot be typed,
    // because Parse refuses negative counts.
    int frames = -1;
    std::string screenshot;
    int detail = 3;
    int seed = 1;
    bool triangles = false;
    std::string input;
};

// Returns false after printing a message, true otherwise. Help returns at once and leaves the
// later arguments unread; apart from --triangles, each remaining option uses up the argument after
// it, whatever that looks like.
bool Parse(int argc, char** argv, Options& o, bool& help) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (flag == "--help" || flag == "-h") {
            help = true;
            return true;
        }
        if (flag == "--triangles") {
            o.triangles = true;
            continue;
        }
        // Checked before argv[++i], which would step past the end when an option stands last.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "qv_hexdemo: %s needs a value\n", argv[i]);
            return false;
        }
        const char* value = argv[++i];
        bool ok = true;
        if (flag == "--frames") {
            ok = cmdline::ParseInt(value, o.frames) && o.frames >= 0;
        } else if (flag == "--screenshot") {
            o.screenshot = value;
            ok = !o.screenshot.empty();
        } else if (flag == "--detail") {
            // The range matters beyond this check: BuildScene shifts 1 by the detail to size the
            // pointer ring, which a negative number would break.
            ok = cmdline::ParseInt(value, o.detail) && o.detail >= 0 && o.detail <= 5;
        } else if (flag == "--seed") {
            ok = cmdline::ParseInt(value, o.seed);
        } else if (flag == "--input") {
            o.input = value;
        } else if (flag == "--window") {
            ok = cmdline::ParseWindowSize(value, o.width, o.height);
        } else {
            std::fprintf(stderr, "qv_hexdemo: unknown option %s\n", argv[i - 1]);
            return false;
        }
        if (!ok) {
            std::fprintf(stderr, "qv_hexdemo: bad value for %s: %s\n", argv[i - 1], value);
            return false;
        }
    }
    return true;
}

// What the scene owns beyond its objects: materials, meshes and the pointer's sprites.
struct Assets {
    // The scene's renderers point at these objects without owning them. main therefore creates the
    // store before the scene and lets it go only after Application::Shutdown.
    std::vector<std::unique_ptr<Material>> materials;
    std::vector<std::unique_ptr<Mesh>> meshes;
    std::vector<std::unique_ptr<Sprite>> sprites;

    // The returned pointer is borrowed. It stays valid as more materials are added, because the
    // vector moves its unique_ptrs and not what they point to.
    Material* NewMaterial(const std::string& name, Color color, const char* shader = "Standard") {
        materials.push_back(std::make_unique<Material>(shader, name));
        materials.back()->SetColor(color);
        return materials.back().get();
    }
};

// A ring of the given colour, for the pointer and the selector.
std::unique_ptr<Sprite> RingSprite(const std::string& name, Color color) {
    constexpr int SIZE = 64;
    auto texture = std::make_unique<Texture2D>(SIZE, SIZE);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            // Maps pixel centres to the range -1 to 1, with 0 in the middle of the picture: x = 0
            // gives about -0.98 and x = 63 about 0.98.
            const float dx = (static_cast<float>(x) + 0.5f) / SIZE * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / SIZE * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            // A ring with a notch, so that its spin shows.
            const bool notch = dx > 0.0f && std::abs(dy) < 0.18f;
            // The band between the radii 0.62 and 0.95 is opaque, except for the notch on the
            // right. Pixel (58, 32) has dx = 0.83 and dy = 0.02, so it lies in the band but falls
            // in the notch; its mirror image (5, 32) is drawn. The given colour's own alpha is not
            // used.
            const float alpha = r > 0.62f && r < 0.95f && !notch ? 1.0f : 0.0f;
            // Transparent pixels keep the ring's colour, so that filtering across the edge does
            // not mix in another one.
            texture->SetPixel(x, y, Color{color.r, color.g, color.b, alpha});
        }
    }
    texture->Apply();
    // The texture moves into the sprite, so keeping the sprite is enough. The pivot in the middle
    // lets the ring spin about its centre.
    return std::make_unique<Sprite>(name, std::move(texture), Vector2{0.5f, 0.5f}, SIZE);
}

// A small cone standing on the origin along +y: the unit.
std::unique_ptr<Mesh> ConeMesh(float radius, float height) {
    constexpr int SIDES = 12;
    // Vertex 0 is the tip and 1 the centre of the base; the rim follows as 2 to 13.
    std::vector<Vector3> vertices{{0, height, 0}, {0, 0, 0}};
    std::vector<int> triangles;
    for (int i = 0; i < SIDES; ++i) {
        // Steps of 30 degrees: i = 3 is a quarter turn and gives (0, 0, radius), but for rounding.
        const float a = static_cast<float>(i) / SIDES * 2 * Mathf::PI;
        vertices.push_back({std::cos(a) * radius, 0, std::sin(a) * radius});
    }
    for (int i = 0; i < SIDES; ++i) {
        // The remainder closes the ring: for i = 11, a is 13 and b is 2 again.
        const int a = 2 + i, b = 2 + (i + 1) % SIDES;
        // One triangle for the side and one for the base. They take the rim's edge in opposite
        // directions, because one faces outwards and the other down.
        triangles.insert(triangles.end(), {0, b, a, 1, a, b});
    }
    auto mesh = std::make_unique<Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    // Tip and rim vertices are shared between triangles, so their normals are averaged and the
    // cone looks rounded.
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

// Draws the planet's triangles for a while: from the start when asked, and on T.
class TriangleLines : public Behaviour {
public:
    // Handed to DrawTriangle as the time the lines stay, so one call to Draw is enough for the
    // whole span.
    static constexpr float SECONDS = 10;
    // Filled by BuildScene after the component is added; Draw does nothing while it is null.
    Ref<Hexsphere> planet;
    bool atStart = false;

    void Draw() const {
        if (!planet) return;
        const std::vector<Vector3>& v = planet->vectors;
        const std::vector<int>& ix = planet->indices;
        // Adding to i, and not subtracting from the unsigned size, keeps the test right for an
        // empty list. One or two indices left over at the end are skipped.
        for (std::size_t i = 0; i + 2 < ix.size(); i += 3) {
            // The three numbers after the corners are positions in the index list, not vertex
            // numbers.
            const MeshTriangle triangle(v[static_cast<std::size_t>(ix[i])], v[static_cast<std::size_t>(ix[i + 1])],
                                        v[static_cast<std::size_t>(ix[i + 2])], static_cast<int>(i), static_cast<int>(i + 1),
                                        static_cast<int>(i + 2));
            triangle.DrawTriangle(SECONDS, Color{1, 1, 1, 0.8f});
        }
    }

protected:
    void Start() override {
        // Tested here and not when the component is created, because BuildScene sets the flag only
        // after AddComponent returns.
        if (atStart) Draw();
    }
    void Update() override {
        if (Input::GetKeyDown(KeyCode::T)) Draw();
        // Esc is handled here too, so this component has to be in the scene even when no triangles
        // are wanted.
        if (Input::GetKeyDown(KeyCode::Escape)) Application::Quit();
    }
};

// Builds the demo scene; the planet is the first of the run.
void BuildScene(const Options& options, Assets& assets) {
    // The scene is wired up from here on with pointers into assets, so the store has to outlive
    // every object created below.
    RenderSettings::ambientMode = AmbientMode::Flat;
    RenderSettings::ambientSkyColor = Color{0.45f, 0.48f, 0.55f, 1};

    GameObject* planetObject = GameObject::Create("Planet");
    auto* planet = planetObject->AddComponent<Hexsphere>();
    planet->detailLevel = options.detail;
    planet->tileScale = 5;
    const Color groups[] = {{0.36f, 0.66f, 0.32f, 1}, {0.86f, 0.78f, 0.52f, 1}, {0.38f, 0.40f, 0.46f, 1}, {0.20f, 0.48f, 0.26f, 1}};
    // Each colour yields a hexagon material and a slightly darker pentagon one, so a red of 0.36
    // becomes 0.324. Both lists are filled in step, and an index means the same group in each.
    for (const Color& c : groups) {
        planet->GroupMaterials_Hex.emplace_back(assets.NewMaterial("Hex", c));
        planet->GroupMaterials_Pent.emplace_back(assets.NewMaterial("Pent", Color{c.r * 0.9f, c.g * 0.9f, c.b * 0.9f, 1}));
    }
    auto* navigation = planetObject->AddComponent<NavigationManager>();
    planet->navManager = navigation;
    GameObject* pathObject = GameObject::Create("Path", planetObject->transform());
    // The path's points are tile centres; drawn in the line object's own space, scaled up about
    // the planet's centre, the line floats just above the tiles instead of cutting under them.
    pathObject->transform()->SetLocalScale({1.03f, 1.03f, 1.03f});
    auto* path = pathObject->AddComponent<LineRenderer>();
    // In world space the scale set above would have no effect. With it, a point 10 units from the
    // centre is drawn at 10.3.
    path->useWorldSpace = false;
    path->startWidth = path->endWidth = 0.08f;
    path->startColor = Color{1, 0.85f, 0.2f, 1};
    path->endColor = Color{1, 0.45f, 0.1f, 1};
    // Starts hidden, as there is no path yet.
    path->SetEnabled(false);
    navigation->pathRenderer = path;
    planet->BuildPlanet();
    // Seeded right before the groups are dealt out, so the same seed and detail give the same
    // groups whatever was drawn from the generator earlier.
    Random::InitState(options.seed);
    planet->generateRandomRegions();

    // The unit starts at the planet's top.
    GameObject* unitObject = GameObject::Create("Unit");
    unitObject->transform()->SetPosition({0, 10, 0});
    assets.meshes.push_back(ConeMesh(0.18f, 0.5f));
    // The cone hangs from a child, which leaves the unit's own transform to the movement.
    GameObject* body = GameObject::Create("Body", unitObject->transform());
    body->AddComponent<MeshFilter>()->SetSharedMesh(assets.meshes.back().get());
    body->AddComponent<MeshRenderer>()->SetSharedMaterial(assets.NewMaterial("Unit", Color{0.9f, 0.2f, 0.25f, 1}));
    auto* unit = unitObject->AddComponent<MobileUnit>();
    unit->parentPlanet = planet;
    unit->moveSpeed = 4;

    // The pointer: a spinning ring laid on the hovered tile.
    assets.sprites.push_back(RingSprite("Pointer", Color{1, 1, 1, 1}));
    GameObject* pointerObject = GameObject::Create("Pointer");
    auto* pointer = pointerObject->AddComponent<Pointer>();
    // Two levels: the pointer component is given the outer object, while the ring inside it keeps
    // its own tilt, lift and size.
    GameObject* ptr = GameObject::Create("Ptr");
    GameObject* ring = GameObject::Create("Ring", ptr->transform());
    // Lifted a little off the surface, so that ring and tile do not fight over the same depth.
    ring->transform()->SetLocalPosition({0, 0.02f, 0});
    // A sprite stands upright in the xy plane; a quarter turn about x lays it flat.
    ring->transform()->SetLocalRotation(Quaternion::Euler(90, 0, 0));
    // Halves with each subdivision, as the tiles shrink: about 3.67 at detail 0, 0.46 at 3 and
    // 0.11 at 5.
    const float tileSize = 5.0f * 2.2f / static_cast<float>(1 << planet->detailLevel) / 3.0f;
    ring->transform()->SetLocalScale({tileSize, tileSize, tileSize});
    auto* ringRenderer = ring->AddComponent<SpriteRenderer>();
    ringRenderer->SetEnabled(false);
    pointer->ptr = ptr->transform();
    pointer->ptrRenderer = ringRenderer;
    pointer->planetTransform = planetObject->transform();
    // All six looks of the pointer share the one ring. The loop goes over addresses, so that the
    // assignment reaches the fields themselves.
    for (Ref<Sprite>* s : {&pointer->defaultPointer, &pointer->selectedPointer, &pointer->busyPointer, &pointer->buildValidPtr,
                           &pointer->buildInvalidPtr, &pointer->targetedPtr})
        *s = assets.sprites.back().get();

    GameObject* cameraObject = GameObject::Create("Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 50;
    // Only the direction of the vector counts: (0, 9, -12) has length 15 and becomes (0, 0.6,
    // -0.8), then is stretched to the viewing distance.
    cameraObject->transform()->SetPosition(Vector3{0, 9, -12}.Normalized() * CameraController::ORIGIN_VIEW_DISTANCE);
    auto* orbit = cameraObject->AddComponent<CameraController>();
    orbit->target = planetObject->transform();
    orbit->transitionSpeed = 1.5f;
    orbit->rotateSpeed = 1.5f;
    auto* mouse = cameraObject->AddComponent<TilePointerInput>();
    mouse->viewCamera = camera;

    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>()->intensity = 1.1f;
    sun->transform()->SetRotation(Quaternion::Euler(40, -35, 0));

    auto* demo = GameObject::Create("Demo")->AddComponent<NavigationDemo>();
    demo->Unit = unit;
    demo->cameraController = orbit;
    demo->drawPaths = true;
    // Sits on the demo's object and gets its planet and start flag here, before the first frame
    // runs.
    auto* lines = demo->gameObject()->AddComponent<TriangleLines>();
    lines->planet = planet;
    lines->atStart = options.triangles;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    bool help = false;
    if (!Parse(argc, argv, options, help)) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    if (help) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    // Declared at this level because Input keeps a pointer to it for the whole run. The script is
    // read before the window opens, so a bad file ends the program with 2 and no window appears.
    ScriptedInputSource scripted;
    if (!options.input.empty()) {
        const TextResult text = File::ReadAllText(options.input);
        std::string error;
        if (!text || !scripted.LoadScript(text.text, &error)) {
            std::fprintf(stderr, "qv_hexdemo: cannot play %s: %s\n", options.input.c_str(), text ? error.c_str() : text.error.c_str());
            return 2;
        }
    }
    WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    window.title = "Quorvane: tile navigation";
    std::string error;
    if (!Window::Open(window, error)) {
        std::fprintf(stderr, "qv_hexdemo: cannot open a window: %s\n", error.c_str());
        return 3;
    }
    static WindowInputSource windowInput;
    // With --input, the recording takes the place of the window's events altogether. The cast
    // gives both branches the same pointer type.
    Input::SetSource(options.input.empty() ? static_cast<IInputSource*>(&windowInput) : &scripted);
    Input::Install();
    auto* renderer = gl::GlRenderer::Install();
    int code = 0;
    {
        // The block sets the order of the teardown: the scene goes first, in
        // Application::Shutdown, then the assets it pointed to at the closing brace, both while
        // the renderer is still installed.
        Assets assets;
        BuildScene(options, assets);
        const int frames = Application::Run(options.frames);
        // Has to come before the shutdown, while the last frame and the renderer still exist. A
        // failure sets the exit code but does not cut the teardown short.
        if (!options.screenshot.empty() && !renderer->WriteScreenshot(options.screenshot)) code = 4;
        std::printf("qv_hexdemo: %d frames\n", frames);
        Application::Shutdown();
    }
    // Comes before Window::Close, because the renderer's OpenGL objects belong to the window's
    // context.
    gl::GlRenderer::Uninstall();
    Input::SetSource(nullptr);
    Window::Close();
    return code;
}
