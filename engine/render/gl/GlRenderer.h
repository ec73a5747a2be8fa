#pragma once
// The windowed back end of the rendering model: draws every camera's view through OpenGL 3.3,
// then the screen-space UI canvases, then the debug overlay.
//
// A frame (DrawFrame, on the frame loop's drawing step):
//   1. the UI canvases rebuild (after the last change of the frame);
//   2. the running cameras draw in depth order (then in the order they started), each into its
//      render texture or its part of the screen: clear (a sky for Skybox), the opaque draws
//      sorted by shader, material and mesh with the copies of one mesh drawn instanced, the
//      world-space canvases, then transparent draws back to front and the camera-facing quads of
//      sprites, lines, trails and particles. Renderers outside the camera's frustum or culling
//      mask are skipped. A render texture's pixels are read back after it is drawn, so that the
//      model's read-backs (Texture2D::ReadPixels) see them;
//   3. the overlay canvases in sort order (images simple, sliced and filled, text from the glyph
//      atlas, canvas-group alpha, rect masks as scissor rectangles). A label's glyph quads are
//      kept and reused while its layout, place, alpha, clip and the atlas stay the same;
//   4. the debug overlay (DebugOverlay) last.
//
// Lighting: the first running directional light (colour times intensity, along its forward
// axis) plus the ambient colour of the render settings (sky, equator and ground blended by the
// normal with Trilight, the sky colour otherwise). Fog as the render settings say (linear,
// exponential, exponential squared) by the distance from the camera. Colours are used as they
// are (no colour-space conversion). A material's "_Color" tints (white when unset), "_MainTex"
// is its texture (white when unset or freed), the "TRANSPARENCY" keyword (or a render queue of
// 3000 and above) makes it blended, and "_Visibility" (1 when unset) multiplies its alpha;
// property blocks override "_Color" and "_Visibility" per renderer. What a material gives is
// looked up again only when its version, shader or render queue changed, and which parts of a
// static batch are drawn only when a renderer's draw state changed (Renderer::DrawStateVersion).

#include "engine/render/IRenderBackend.h"
#include "engine/render/gl/GlProgram.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::gl {

struct FrameStats {
    int drawCalls = 0;
    int instances = 0;  // meshes drawn (instanced copies count each)
    int culled = 0;
    int uiBatches = 0;
    double prepareMs = 0;  // CPU time spent before issuing draws
    double uiMs = 0;       // of which the canvases' rebuild and the UI's geometry
};

class GlRenderer : public IRenderBackend {
public:
    // Needs a current OpenGL 3.3 context (Window::Open). Installs itself as the render back end,
    // installs the system's font for text (logging when it is missing), and draws a frame on
    // every frame of the loop. Calling it again gives the installed one.
    static GlRenderer* Install();
    static void Uninstall();
    static GlRenderer* Current();

    void RenderCamera(Camera& camera, RenderTexture* target) override;
    void DrawFrame();

    // The screen's pixels as last drawn (before they were shown): RGBA rows from the top.
    bool ReadScreen(std::vector<std::uint8_t>& rgba, int& width, int& height);
    // Draws the current state once more and writes it as a PNG; false (logged) on failure.
    bool WriteScreenshot(const std::string& path);

    ProgramLibrary& Programs();
    const FrameStats& LastFrame() const;

    ~GlRenderer() override;

private:
    GlRenderer();
    struct State;
    std::unique_ptr<State> s;
};

}  // namespace engine::gl
