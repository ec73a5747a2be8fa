// A look at the generated content in a window: the first planet's level template with its sky,
// and a row of the kit's models standing on its top, drawn for a number of frames and written
// as a PNG. Given a level template and a direction, it looks at that level's surface there
// instead, with the listed prefabs (or models) standing at that point.
//
//   qv_preview OUTPUT.png [FRAMES] [LEVEL X Y Z [PREFAB...]]
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/GlRenderer.h"
#include "GameTypes.h"
#include "world/level/SkyboxData.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace engine;

// Renders one still picture of generated content and saves it as a PNG. After the window, renderer
// and content roots are up, the argument count picks one of two scenes: a close look at one point
// of a named level, or a row of models across the top of a planet. Both place objects, a camera
// and a sun, run the requested frames and then take the screenshot. A missing model or prefab does
// not stop the run, but it is reported in the exit code.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: qv_preview OUTPUT.png [FRAMES]\n", stderr);
        return 2;
    }
    // Text that is not a number gives 0 here, as atoi reports no error.
    const int frames = argc > 2 ? std::atoi(argv[2]) : 30;
    WindowOptions options;
    options.width = 960;
    options.height = 720;
    std::string error;
    if (!Window::Open(options, error)) {
        std::fprintf(stderr, "qv_preview: cannot open a window: %s\n", error.c_str());
        return 3;
    }
    // Comes after the window is open, because GL calls need a current context.
    auto* renderer = gl::GlRenderer::Install();
    RegisterGameTypes();
    AssetCatalogue::SetContentRoots({QV_CONTENT_DIR, QV_GENERATED_CONTENT_DIR});
    int code = 0;
    // The level view needs FRAMES as well as LEVEL X Y Z; with fewer arguments the row of models
    // is drawn.
    if (argc >= 7) {
        // One level template, seen from above the point of its surface along the direction.
        auto level = AssetCatalogue::LoadAssetNow<GameObject>(argv[3]);
        if (!level.Result()) {
            std::fprintf(stderr, "qv_preview: no level template %s\n", argv[3]);
            code = 1;
        } else {
            Instantiate(level.Result(), Vector3::Zero(), Quaternion::Identity());
        }
        const Vector3 up = Vector3{std::strtof(argv[4], nullptr), std::strtof(argv[5], nullptr), std::strtof(argv[6], nullptr)}.Normalized();
        RaycastHit hit;
        // Stands in when the ray misses: direction 0 2 0 becomes (0, 1, 0), so the ray runs from
        // (0, 100, 0) down to the centre, and a miss leaves the target at (0, 20, 0).
        Vector3 target = up * 20;
        if (Physics::Raycast(up * 100, -up, hit, 100)) target = hit.point;
        // Holds the handles until the branch ends, after the frames and the screenshot.
        std::vector<AssetHandle<GameObject>> extras;
        for (int i = 7; i < argc; ++i) {
            extras.push_back(AssetCatalogue::LoadAssetNow<GameObject>(argv[i]));
            if (GameObject* extra = extras.back().Result()) {
                // Upright follows the direction from the centre, not the slope of the surface hit,
                // and the 0.2 lifts it clear of the ground.
                GameObject* placed = Instantiate(extra, target + up * 0.2f, Quaternion::FromToRotation(Vector3::Up(), up));
                placed->SetActive(true);
            } else {
                code = 1;
            }
        }
        // A cross product of near-parallel vectors has almost no length to normalise, so a
        // direction close to the Z axis is crossed with Right instead.
        const Vector3 side = Vector3::Cross(up, std::abs(up.z) < 0.9f ? Vector3::Forward() : Vector3::Right()).Normalized();
        const Vector3 back = Vector3::Cross(side, up);
        GameObject* camera = GameObject::Create("Camera");
        camera->AddComponent<Camera>()->fieldOfView = 50;
        // Subtracting back puts the camera 16 units behind and 11 above the target, so back points
        // away from the viewer.
        camera->transform()->SetPosition(target + up * 11 - back * 16);
        camera->transform()->LookAt(target, up);
        GameObject* sun = GameObject::Create("Sun");
        sun->AddComponent<Light>()->intensity = 1.1f;
        sun->transform()->SetRotation(Quaternion::LookRotation(-up + side * 0.5f, back));
        RenderSettings::ambientMode = AmbientMode::Flat;
        RenderSettings::ambientSkyColor = Color{0.55f, 0.58f, 0.65f, 1};
        Application::Run(frames);
        // Replaces an earlier 1, so a failed screenshot outranks a missing asset.
        if (!renderer->WriteScreenshot(argv[1])) code = 4;
    } else {
        auto level = AssetCatalogue::LoadAssetNow<GameObject>("Planet1Level");
        auto sky = AssetCatalogue::LoadAssetNow<SkyboxData>("Planet1Skybox");
        if (sky.Result()) sky.Result()->Apply();
        if (level.Result()) Instantiate(level.Result(), Vector3::Zero(), Quaternion::Identity());
        const float radius = 25.5f;
        const char* row[] = {"TreeLarge1Model", "TreeMedium2Model", "RockLarge1Model", "CrystalMedium1Model", "CrystalMedium3Model",
                             "PlayerSkinModel", "TrollSkinModel",   "PirateSkinModel", "RefineryWoodModel",   "PortalModel",
                             "RaftModel",       "SharkModel",       "Axe3Model",       "DefaultBushModel",         "ConstructionHouseModel"};
        const int count = static_cast<int>(sizeof row / sizeof row[0]);
        for (int i = 0; i < count; ++i) {
            auto model = AssetCatalogue::LoadAssetNow<GameObject>(row[i]);
            if (!model.Result()) {
                code = 1;
                continue;
            }
            // Along an arc over the planet's top, each upright on the surface.
            const float angle = (static_cast<float>(i) - (count - 1) * 0.5f) * 2.6f;
            // The 15 models are centred on the top: the first gets -7 * 2.6 = -18.2 degrees, the
            // eighth 0 and the last 18.2.
            const Quaternion tilt = Quaternion::AngleAxis(angle, Vector3::Forward());
            // The half turn applies first, about the model's own upright axis, and brings its +Z
            // side round to the camera at negative z.
            Instantiate(model.Result(), tilt * Vector3{0, radius, 0}, tilt * Quaternion::AngleAxis(180, Vector3::Up()));
        }
        GameObject* camera = GameObject::Create("Camera");
        camera->AddComponent<Camera>()->fieldOfView = 50;
        camera->transform()->SetPosition({0, radius + 7, -17});
        camera->transform()->LookAt(Vector3{0, radius - 1, 0});
        GameObject* sun = GameObject::Create("Sun");
        sun->AddComponent<Light>()->intensity = 1.1f;
        sun->transform()->SetRotation(Quaternion::Euler(50, -30, 0));
        RenderSettings::ambientMode = AmbientMode::Flat;
        RenderSettings::ambientSkyColor = Color{0.55f, 0.58f, 0.65f, 1};
        Application::Run(frames);
        if (!renderer->WriteScreenshot(argv[1])) code = 4;
    }
    // The handles of either branch are out of scope by now. The window closes last, so the GL
    // context outlives the renderer.
    Application::Shutdown();
    AssetCatalogue::Shutdown();
    gl::GlRenderer::Uninstall();
    Window::Close();
    return code;
}
