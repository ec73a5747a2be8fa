// Small known scenes drawn through OpenGL and read back.
#include "WindowFixture.h"
#include "support/GlbWriter.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/ModelAsset.h"
#include "engine/render/Light.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace windowtest {
namespace {

using namespace engine;

// Places quads or a loaded model before the fixture's camera, draws a frame and compares single
// pixels with colours worked out by hand. Most values follow from the colour as a fraction times
// 255, and Near allows for rounding. Where pixels cannot tell how a frame was made, the tests read
// the renderer's LastFrame statistics instead. Several tests draw more than once, changing the
// scene in between, to show that the next frame picks the change up.
TEST_F(WindowTest, FaceColoursLitUnlitAndUntextured) {
    struct Case {
        const char* what;
        const char* shader;
        Color color;
        float lightIntensity;
        Color ambient;
        bool freedTexture;
        Rgb want;
    };
    // Lit colours are material x (light + ambient): green with 0.5 + 0.25 gives 0.75 x 255 = 191,
    // and white with half light alone gives 128.
    const Case cases[] = {
        {"unlit", "Unlit", {1, 0, 0, 1}, 0, {0, 0, 0, 1}, false, {255, 0, 0}},
        {"lit, light straight on", "Standard", {1, 1, 1, 1}, 0.5f, {0, 0, 0, 1}, false, {128, 128, 128}},
        {"lit, light and ambient", "Standard", {0, 1, 0, 1}, 0.5f, {0.25f, 0.25f, 0.25f, 1}, false, {0, 191, 0}},
        {"lit, no light: ambient only", "Standard", {1, 1, 1, 1}, 0, {0.2f, 0.4f, 0.6f, 1}, false, {51, 102, 153}},
        {"a freed texture draws white", "Unlit", {0, 0, 1, 1}, 0, {0, 0, 0, 1}, true, {0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case without the objects of the one before, whose light would otherwise add
        // to this one.
        Application::Shutdown();
        MakeCamera();
        RenderSettings::ambientSkyColor = c.ambient;
        if (c.lightIntensity > 0) {
            auto* light = GameObject::Create("Sun")->AddComponent<Light>();
            light->intensity = c.lightIntensity;  // along +z: straight onto the quad's front
        }
        Material* material = MakeMaterial(c.shader, c.color);
        if (c.freedTexture) {
            // The texture is destroyed at the end of this block, before the draw. White times the
            // material's blue leaves pure blue, which is the colour expected.
            auto texture = std::make_unique<Texture2D>(2, 2);
            material->SetMainTexture(texture.get());
        }
        Quad(material);
        Draw();
        EXPECT_TRUE(Near(Centre(), c.want));
    }
}

TEST_F(WindowTest, FogGrowsWithDistance) {
    MakeCamera();
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogColor = Color{0, 0, 0, 1};
    RenderSettings::fogStartDistance = 0;
    RenderSettings::fogEndDistance = 100;
    Material* white = MakeMaterial("Unlit", Color::White());
    Quad(white, 10, -1, -1, 0, 1);  // left half near
    Quad(white, 75, 0, -1, 1, 1);   // right half far
    Draw();
    // Linear fog by distance: 10 -> 90% of the colour, about 75 -> 25%.
    EXPECT_TRUE(Near(At(width / 4, height / 2), {230, 230, 230}, 4));
    EXPECT_TRUE(Near(At(3 * width / 4, height / 2), {64, 64, 64}, 6));
}

TEST_F(WindowTest, TransparentMaterialsBlendOverWhatIsBehind) {
    // The blue background is what the half-visible red must mix with: 0.5 x 255 from each gives
    // about 128 and 127.
    MakeCamera({0, 0, 1, 1});
    Material* glass = MakeMaterial("Unlit", Color{1, 0, 0, 1});
    glass->EnableKeyword("TRANSPARENCY");
    glass->SetFloat("_Visibility", 0.5f);  // a fading material
    Quad(glass);
    Draw();
    EXPECT_TRUE(Near(Centre(), {128, 0, 127}));
    // A property block's colour wins over the material's, per renderer.
    Material* solid = MakeMaterial("Unlit", Color{1, 0, 0, 1});
    // Depth 4 puts this quad in front of the glass, so the left half shows it alone.
    MeshRenderer* front = Quad(solid, 4, -1, -1, 0, 1);
    MaterialPropertyBlock block;
    block.SetColor("_Color", Color{1, 1, 0, 1});
    // The material stays red; yellow can come only from the block.
    front->SetPropertyBlock(block);
    Draw();
    EXPECT_TRUE(Near(At(width / 4, height / 2), {255, 255, 0}));
}

TEST_F(WindowTest, RenderTextureIsReadBack) {
    auto target = std::make_unique<RenderTexture>(32, 32, 24, "Target");
    Camera* camera = MakeCamera({0, 1, 0, 1});
    camera->targetTexture = Ref<RenderTexture>(target.get());
    // Spans the middle half of the view, pixels 8 to 24 of 32, so the corner keeps the green clear
    // colour.
    Quad(MakeMaterial("Unlit", Color{1, 0, 0, 1}), 5, -0.5f, -0.5f, 0.5f, 0.5f);
    Draw();
    // ReadPixels takes its data from the active render texture, so the target has to be set before
    // the read.
    RenderTexture::SetActive(target.get());
    Texture2D read(32, 32);
    read.ReadPixels(Rect{0, 0, 32, 32}, 0, 0);
    // The target is a local object, so it is made inactive before it goes away.
    RenderTexture::SetActive(nullptr);
    const Color32 middle = Color32::FromColor(read.GetPixel(16, 16));
    const Color32 corner = Color32::FromColor(read.GetPixel(1, 1));
    EXPECT_EQ(middle, (Color32{255, 0, 0, 255}));
    EXPECT_EQ(corner.g, 255);
    EXPECT_EQ(corner.r, 0);
}

TEST_F(WindowTest, BadShaderIsLoggedAndDrawsTheErrorMaterial) {
    // Only the first of the two sources is broken; the second is valid.
    Renderer().Programs().Register("Broken", "#version 330 core\nvoid main() { this is not glsl }", "#version 330 core\nvoid main() {}");
    MakeCamera();
    Quad(MakeMaterial("Broken", Color{0, 1, 0, 1}));
    std::vector<std::string> errors;
    // The sink holds a reference to the local list, so it must not outlive this test.
    const auto previous = Debug::SetSink([&](const LogEntry& e) {
        if (e.type == LogType::Error) errors.push_back(e.message);
    });
    Draw();
    Draw();  // logged once
    // Restored before the assertions, since a failing ASSERT returns at once and would leave the
    // sink in place.
    Debug::SetSink(previous);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Broken"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("does not compile"), std::string::npos) << errors[0];
    // Magenta marks the error material; the green asked for must not appear.
    EXPECT_TRUE(Near(Centre(), {255, 0, 255}));
}

TEST_F(WindowTest, CopiesOfOneMeshDrawInstancedAndCulledOnesAreSkipped) {
    MakeCamera();
    Material* red = MakeMaterial("Unlit", Color{1, 0, 0, 1});
    MeshRenderer* first = Quad(red, 5, -1, -1, -0.9f, -0.9f);
    // Sharing this mesh and the red material is what lets the copies go into a single draw call.
    Mesh* mesh = first->GetComponent<MeshFilter>()->SharedMesh();
    for (int i = 1; i < 20; ++i) {
        GameObject* go = GameObject::Create("Copy");
        // The last copy is shifted by 19 x 0.09 = 1.71, which keeps it within the view, so none of
        // the row is culled.
        go->transform()->SetPosition({0.09f * static_cast<float>(i), 0, 5});
        go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(red);
    }
    GameObject* behind = GameObject::Create("Behind");
    // The camera looks along +z, so this copy lies behind it.
    behind->transform()->SetPosition({0, 0, -5});
    behind->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    behind->AddComponent<MeshRenderer>()->SetSharedMaterial(red);
    Draw();
    const gl::FrameStats& stats = Renderer().LastFrame();
    // The first quad and its 19 copies; the one behind is counted as culled instead.
    EXPECT_EQ(stats.instances, 20);
    EXPECT_EQ(stats.culled, 1);
    EXPECT_EQ(stats.drawCalls, 1);
}

TEST_F(WindowTest, StaticBatchDrawsItsPartsAndDropsHiddenOnes) {
    MakeCamera();
    Material* red = MakeMaterial("Unlit", Color{1, 0, 0, 1});
    GameObject* root = GameObject::Create("Root");
    MeshRenderer* left = Quad(red, 5, -1, -1, 0, 1);
    MeshRenderer* right = Quad(red, 5, 0, -1, 1, 1);
    left->transform()->SetParent(root->transform());
    right->transform()->SetParent(root->transform());
    // The parts are parented first because Combine is given only the root.
    StaticBatching::Combine(root);
    Draw();
    EXPECT_EQ(Renderer().LastFrame().drawCalls, 1);
    EXPECT_TRUE(Near(At(width / 4, height / 2), {255, 0, 0}));
    // The batch was combined with both parts, yet the hidden one must vanish and leave its sibling
    // as it was.
    right->gameObject()->SetActive(false);
    Draw();
    EXPECT_TRUE(Near(At(width / 4, height / 2), {255, 0, 0}));
    EXPECT_TRUE(Near(At(3 * width / 4, height / 2), {0, 0, 0}));
    // Every change of what is drawn shows in the next frame: a part back, one disabled, the
    // material's colour.
    right->gameObject()->SetActive(true);
    left->SetEnabled(false);
    red->SetColor(Color{0, 1, 0, 1});
    Draw();
    EXPECT_TRUE(Near(At(width / 4, height / 2), {0, 0, 0}));
    EXPECT_TRUE(Near(At(3 * width / 4, height / 2), {0, 255, 0}));
    // The colour changed while this part was disabled, so it has to come back green, not red.
    left->SetEnabled(true);
    Draw();
    EXPECT_TRUE(Near(At(width / 4, height / 2), {0, 255, 0}));
}

TEST_F(WindowTest, ModelDrawsAndItsClipMovesIt) {
    const std::string glb = testsupport::TestModelGlb(nullptr, true);
    // Filled by Load with the root object of the model.
    GameObject* root = nullptr;
    std::string error;
    auto model = ModelAsset::Load(std::span(reinterpret_cast<const std::uint8_t*>(glb.data()), glb.size()), "Pawn", nullptr, root,
                                  error);
    ASSERT_TRUE(model) << error;
    // Lowered by one unit so that the body starts in the lower half of the view, and leaves it
    // when the clip lifts it by one.
    root->transform()->SetPosition({0, -1, 5});
    // The state does not loop, so the pose stays at the clip's end instead of starting over.
    auto controller = AnimatorController::FromJson(
        R"({"layers": [{"name": "Base", "states": [{"name": "Wave", "clip": "Wave", "loop": false}]}]})");
    // The animator gets a plain pointer, so the local controller has to stay alive until the last
    // draw.
    root->AddComponent<Animator>()->SetRuntimeAnimatorController(controller.get());
    MakeCamera();
    Draw();
    // The body quad (white, from x -0.5 to 0.5) covers the lower half of the view at the start.
    EXPECT_TRUE(Near(At(width / 2, height / 4), {255, 255, 255}));
    EXPECT_TRUE(Near(At(width / 2, 3 * height / 4), {0, 0, 0}));
    // The arm (red) reaches from x -0.75 to -1.25 (mirrored), lying flat at first.
    EXPECT_TRUE(Near(At(width / 16, height / 4), {255, 0, 0}));
    // After the clip: the body is one unit up, the arm turned upright.
    Application::RunHeadless(60, 1.0f / 60.0f);
    // 60 steps of 1/60 s have advanced the clip by one second.
    Draw();
    EXPECT_TRUE(Near(At(width / 2, height / 4), {0, 0, 0}));
    // View coordinates from -1 to 1 map to pixels as (v + 1) x 64: -0.375 gives 40 and 0.25 gives
    // 80.
    EXPECT_TRUE(Near(At(40, 80), {255, 255, 255}));  // (-0.375, 0.25): the body
    EXPECT_TRUE(Near(At(102, 112), {255, 0, 0}));    // (0.6, 0.75): the arm, turned up about its root
    // The place where the arm lay flat before the clip is empty now.
    EXPECT_TRUE(Near(At(width / 16, height / 4), {0, 0, 0}));
}

}  // namespace
}  // namespace windowtest
