/*
 * Opens a hidden window when the first suite starts and lets later suites reuse it. Each test
 * starts from reset engine state, builds objects with the helpers, calls Draw, then reads colours
 * with At or Centre and compares them with Near. The fixture owns the meshes and materials, while
 * the scene holds plain pointers to them. TearDown shuts the scene down before those owners are
 * destroyed.
 */
#pragma once
// Tests that draw through OpenGL: one hidden window for the whole binary (skipped when there is
// no display: scripts/test runs them under Xvfb), a clean scene and render settings per test, and
// read-backs of what was drawn.

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/StaticBatching.h"
#include "engine/render/gl/GlRenderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace windowtest {

// One pixel's colour on the 0 to 255 scale; the read-back's alpha is dropped.
struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Compares channel by channel, the tolerance included: with 3, a red of 103 passes for 100 and 104
// fails. The result carries both colours, so EXPECT_TRUE prints them on failure.
inline ::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance = 3) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance && std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r << ", "
                                         << want.g << ", " << want.b << ")";
}

class WindowTest : public ::testing::Test {
public:
    static constexpr int SIZE = 128;

    static void SetUpTestSuite() {
        // Runs once per suite, so a window opened by an earlier suite is kept. After a failed
        // open, the next suite tries again.
        if (engine::Window::IsOpen()) return;
        engine::WindowOptions options;
        options.width = options.height = SIZE;
        options.hidden = true;
        if (!engine::Window::Open(options, openError)) return;
        engine::gl::GlRenderer::Install();
    }

protected:
    void SetUp() override {
        // The skip ends SetUp and the test body does not run, but googletest still calls TearDown.
        if (!engine::Window::IsOpen()) GTEST_SKIP() << "no window: " << openError;
        engine::Application::Shutdown();
        engine::StaticBatching::Clear();
        engine::RenderSettings::Reset();
        // Has to follow Reset, which would overwrite it.
        engine::RenderSettings::ambientSkyColor = engine::Color{0, 0, 0, 1};
        engine::Shader::ResetGlobals();
        engine::Screen::Reset();
        // Uses the size the window reports, which need not equal SIZE.
        engine::Screen::SetDisplay({engine::Window::DrawableWidth(), engine::Window::DrawableHeight(), 60});
    }
    void TearDown() override {
        engine::Application::Shutdown();
        engine::StaticBatching::Clear();
        engine::RenderSettings::Reset();
        engine::Shader::ResetGlobals();
    }

    // Valid only once a renderer is installed; tests without a window are skipped before they get
    // here.
    static engine::gl::GlRenderer& Renderer() { return *engine::gl::GlRenderer::Current(); }

    // An orthographic camera at the origin looking along +z, seeing x and y from -1 to 1.
    static engine::Camera* MakeCamera(engine::Color background = {0, 0, 0, 1}) {
        auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 1;
        camera->nearClipPlane = 0.1f;
        camera->farClipPlane = 200;
        camera->clearFlags = engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = background;
        return camera;
    }

    // A square from (x0, y0) to (x1, y1) at depth z, facing the camera.
    engine::MeshRenderer* Quad(engine::Material* material, float z = 5, float x0 = -1, float y0 = -1, float x1 = 1, float y1 = 1) {
        auto mesh = std::make_unique<engine::Mesh>("Quad");
        mesh->SetVertices({{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}});
        mesh->SetTriangles({0, 1, 2, 0, 2, 3});
        // Needs the vertices and triangles set first.
        mesh->RecalculateNormals();
        engine::GameObject* go = engine::GameObject::Create("Quad");
        go->transform()->SetPosition({0, 0, z});
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh.get());
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->SetSharedMaterial(material);
        // Moving the owner leaves the mesh at its address, so the pointer given to the filter
        // stays good.
        meshes.push_back(std::move(mesh));
        return r;
    }

    engine::Material* MakeMaterial(const char* shader, engine::Color color) {
        materials.push_back(std::make_unique<engine::Material>(shader));
        materials.back()->SetColor(color);
        // Stays valid when the vector grows, because only the owners move.
        return materials.back().get();
    }

    // Draws a frame and reads it back.
    void Draw() {
        Renderer().DrawFrame();
        // A failed ASSERT leaves Draw only; the calling test goes on.
        ASSERT_TRUE(Renderer().ReadScreen(pixels, width, height));
    }
    // The pixel at x, y from the bottom left.
    Rgb At(int x, int y) const {
        // Rows are stored top first, four bytes a pixel, so y is flipped. At 128 by 128, At(0, 0)
        // starts at byte 127 * 128 * 4 = 65024. Needs a Draw first, and x and y inside the
        // picture.
        const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * width + static_cast<std::size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // With even sizes this is the pixel just right of and above the exact middle.
    Rgb Centre() const { return At(width / 2, height / 2); }

    std::vector<std::unique_ptr<engine::Mesh>> meshes;
    std::vector<std::unique_ptr<engine::Material>> materials;
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;

    // Static, because the suite set-up that fills it has no fixture object; SetUp shows it in the
    // skip message.
    static inline std::string openError;
};

}  // namespace windowtest
