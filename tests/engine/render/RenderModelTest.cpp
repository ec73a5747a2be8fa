/*
 * Exercises the data side of rendering without drawing a frame: textures and sprites, renderer
 * bounds, static batches, quality levels and screen size. Objects are built in code, changed
 * through their public members and read back, with log captures standing by for refused requests.
 * Quality, screen, batches and the active render texture are global state, so the fixture or the
 * test itself resets them. Meshes, textures and materials stay owned by the test while components
 * point at them.
 */
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/StaticBatching.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <memory>

using engine::Bounds;
using engine::Color;
using engine::Color32;
using engine::GameObject;
using engine::LogCapture;
using engine::LogType;
using engine::Rect;
using engine::Texture2D;
using engine::TextureFormat;
using engine::Vector3;
namespace QualitySettings = engine::QualitySettings;
namespace Screen = engine::Screen;

namespace {

// Resets the global state on both sides of a test: before, so that leftovers from elsewhere don't
// matter, and after, so that nothing is handed on.
class RenderModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::Shutdown();
        QualitySettings::Reset();
        Screen::Reset();
    }
    void TearDown() override {
        engine::Application::Shutdown();
        QualitySettings::Reset();
        Screen::Reset();
        // A test's render texture is a local object, so the global pointer to it must not outlive
        // the test.
        engine::RenderTexture::SetActive(nullptr);
    }
};

TEST_F(RenderModelTest, TextureFormatsAndPixels) {
    Texture2D rgb(2, 2, TextureFormat::RGB24);
    rgb.SetPixel(1, 0, Color{1, 0, 0, 0.2f});
    EXPECT_EQ(rgb.GetPixel(1, 0), (Color{1, 0, 0, 1}));  // no alpha
    // Each coordinate is clamped by itself: x = 5 becomes 1 and y = -3 becomes 0.
    EXPECT_EQ(rgb.GetPixel(5, -3), rgb.GetPixel(1, 0));   // clamped to the edge
    Texture2D alpha(1, 1, TextureFormat::Alpha8, false);
    alpha.SetPixel(0, 0, Color{0, 0, 0, 0.6f});
    // Alpha8 keeps just the alpha, 0.6 * 255 = 153, and reads back white for the colour channels.
    EXPECT_EQ(alpha.GetPixels32()[0], (Color32{255, 255, 255, 153}));
    // A 2 x 2 texture has the levels 2 and 1. The false passed for the other one turns its chain
    // off, leaving the base level.
    EXPECT_EQ(rgb.MipmapCount(), 2);
    EXPECT_EQ(alpha.MipmapCount(), 1);

    LogCapture capture;
    EXPECT_FALSE(rgb.SetPixels({Color::Red()}));
    EXPECT_TRUE(capture.Contains("does not match", LogType::Error));
    Texture2D big(300, 2);
    // The longer side sets the count: 300, 150, 75, 37, 18, 9, 4, 2, 1 makes nine levels, with
    // halves rounded down.
    EXPECT_EQ(big.MipmapCount(), 9);
}

TEST_F(RenderModelTest, ImagesFromTopDownBytes) {
    // Two rows from the top: red, green / blue, white.
    const std::vector<std::uint8_t> bytes{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    auto texture = std::make_unique<Texture2D>("Icon", 2, 2, bytes);
    EXPECT_EQ(texture->name, "Icon");
    EXPECT_EQ(texture->GetPixel(0, 1), Color::Red());  // the top row
    EXPECT_EQ(texture->GetPixel(1, 1), Color::Green());
    EXPECT_EQ(texture->GetPixel(0, 0), Color::Blue());
    // This array starts at the bottom row, so index 1 is the bottom right pixel, the white one
    // with alpha 128.
    EXPECT_EQ(texture->GetPixels32()[1], (Color32{255, 255, 255, 128}));
    // The packed value holds red in its highest byte and alpha in its lowest, so opaque green
    // reads 00 FF 00 FF. A position outside the texture gives 0.
    EXPECT_EQ(texture->PixelAt(1, 0), 0x00FF00FFu);  // counted from the top again
    EXPECT_EQ(texture->PixelAt(1, 1), 0xFFFFFF80u);
    EXPECT_EQ(texture->PixelAt(2, 0), 0u);
    // Taken before the move, which leaves the unique_ptr empty.
    Texture2D* raw = texture.get();
    engine::Sprite sprite("Icon", std::move(texture));  // owns it
    EXPECT_EQ(sprite.texture(), raw);
    EXPECT_EQ(sprite.rect(), Rect(0, 0, 2, 2));
    // The pivot is in pixels here: (1, 1) is the middle of the 2 x 2 rect, which puts the bounds
    // around the origin.
    EXPECT_EQ(sprite.Pivot(), (engine::Vector2{1, 1}));
    EXPECT_EQ(sprite.bounds().center, Vector3::Zero());
}

TEST_F(RenderModelTest, ReadPixelsClipsToBothTextures) {
    engine::RenderTexture target(4, 4, 0);
    target.Fill(Color::Blue());
    engine::RenderTexture::SetActive(&target);
    Texture2D picture(3, 3);
    // The source has columns 2 and 3 left of its 4, and the picture has columns 1 and 2 left of
    // its 3; rows work the same way. The rest of the picture keeps its clear pixels.
    picture.ReadPixels(Rect(2, 2, 4, 4), 1, 1);  // only 2 x 2 pixels exist on both sides
    EXPECT_EQ(picture.GetPixel(0, 0), Color::Clear());
    EXPECT_EQ(picture.GetPixel(1, 1), Color::Blue());
    EXPECT_EQ(picture.GetPixel(2, 2), Color::Blue());
    EXPECT_EQ(picture.GetPixel(0, 2), Color::Clear());

    engine::RenderTexture::SetActive(nullptr);
    LogCapture capture;
    picture.ReadPixels(Rect(0, 0, 1, 1), 0, 0);
    EXPECT_TRUE(capture.Contains("no active render texture", LogType::Error));
}

TEST_F(RenderModelTest, RendererBoundsInWorldSpace) {
    auto mesh = std::make_unique<engine::Mesh>("Box");
    mesh->SetVertices({{-1, -1, -1}, {1, 1, 1}, {1, -1, 1}});
    mesh->SetTriangles({0, 1, 2});
    GameObject* go = GameObject::Create("Box");
    auto* filter = go->AddComponent<engine::MeshFilter>();
    filter->SetSharedMesh(mesh.get());
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    go->transform()->SetPosition({10, 0, 0});
    go->transform()->SetLocalScale({2, 1, 1});
    go->transform()->SetRotation(engine::Quaternion::Euler(0, 45, 0));
    const Bounds b = renderer->bounds();
    EXPECT_NEAR(b.center.x, 10, 1e-5f);
    // Scaling makes the half sizes 2, 1 and 1. Turned by 45 degrees about y, the x extent is 2 *
    // cos 45 + 1 * sin 45 = 3 * sqrt(0.5).
    EXPECT_NEAR(b.extents.x, 3 * std::sqrt(0.5f), 1e-5f);  // the rotated box's corners
    EXPECT_NEAR(b.extents.y, 1, 1e-5f);
    EXPECT_EQ(renderer->localBounds(), mesh->bounds());

    // The filter's own copy: made once, independent, freed with a new mesh.
    engine::Mesh* own = filter->mesh();
    EXPECT_NE(own, mesh.get());
    EXPECT_EQ(own->name, "Box Instance");
    EXPECT_EQ(filter->mesh(), own);
    own->SetVertices({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}});
    EXPECT_EQ(mesh->VertexCount(), 3);
    // The Ref tests false once its object is destroyed, so it can tell that the copy was freed
    // where a raw pointer could not.
    const engine::Ref<engine::Mesh> ownRef(own);
    filter->SetSharedMesh(mesh.get());
    EXPECT_FALSE(ownRef);

    auto texture = std::make_unique<Texture2D>(200, 100);
    auto sprite = engine::Sprite::Create(texture.get(), Rect(0, 0, 200, 100), {0, 0});
    ASSERT_TRUE(sprite);
    // 200 x 100 pixels become 2 x 1 units, that is 100 pixels per unit. With the pivot at the
    // bottom left, the centre lies half the size away from the origin.
    EXPECT_EQ(sprite->bounds().center, (Vector3{1, 0.5f, 0}));
    EXPECT_EQ(sprite->bounds().Size(), (Vector3{2, 1, 0}));
    auto* spriteRenderer = GameObject::Create("Sprite")->AddComponent<engine::SpriteRenderer>();
    spriteRenderer->sprite = sprite.get();
    spriteRenderer->flipX = true;
    // Flipping mirrors the sprite about its pivot, not its own middle, so the centre moves from x
    // = 1 to x = -1.
    EXPECT_EQ(spriteRenderer->localBounds().center, (Vector3{-1, 0.5f, 0}));
    LogCapture capture;
    // The rect would end at x = 150 + 100 = 250, past the texture's width of 200.
    EXPECT_EQ(engine::Sprite::Create(texture.get(), Rect(150, 0, 100, 10), {0, 0}), nullptr);

    auto* line = GameObject::Create("Line")->AddComponent<engine::LineRenderer>();
    line->gameObject()->transform()->SetPosition({100, 0, 0});
    line->SetPositions({{0, 0, 0}, {4, 2, 0}});
    line->startWidth = 0.5f;
    line->endWidth = 0.25f;
    // The wider end counts: half of 0.5 pads the box by 0.25 on each side, along z too.
    EXPECT_EQ(line->bounds().Min(), (Vector3{-0.25f, -0.25f, -0.25f}));  // world points: the object's place is not used
    line->useWorldSpace = false;
    // The points are now relative to the object, so their middle x = 2 is added to its 100.
    EXPECT_NEAR(line->bounds().center.x, 102, 1e-5f);
    line->SetPosition(5, {});
    EXPECT_TRUE(capture.Contains("index out of bounds", LogType::Error));
}

TEST_F(RenderModelTest, StaticBatchingMergesTheMeshesUnderItsRootPerMaterial) {
    // The list of batches is global and the fixture does not empty it.
    engine::StaticBatching::Clear();
    auto mesh = std::make_unique<engine::Mesh>();
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    mesh->SetTriangles({0, 1, 2});
    engine::Material red, blue;
    GameObject* root = GameObject::Create("Root");
    root->transform()->SetPosition({10, 0, 0});
    std::vector<engine::MeshRenderer*> batched;
    // Three children share one mesh, stacked at y = 0, 1 and 2. The first two are red and the last
    // is blue, which should give two batches.
    for (int i = 0; i < 3; ++i) {
        GameObject* child = GameObject::Create("Child", root->transform());
        child->transform()->SetLocalPosition({0, static_cast<float>(i), 0});
        child->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh.get());
        batched.push_back(child->AddComponent<engine::MeshRenderer>());
        batched.back()->SetSharedMaterial(i == 2 ? &blue : &red);
    }
    // Two counterexamples: one renderer under the root but without a mesh, and one outside the
    // root.
    auto* withoutMesh = GameObject::Create("Empty", root->transform())->AddComponent<engine::MeshRenderer>();
    auto* outside = GameObject::Create("Outside")->AddComponent<engine::MeshRenderer>();
    engine::StaticBatching::Combine(root);
    for (auto* r : batched) EXPECT_TRUE(r->IsPartOfStaticBatch());
    EXPECT_FALSE(withoutMesh->IsPartOfStaticBatch());
    EXPECT_FALSE(outside->IsPartOfStaticBatch());

    auto& batches = engine::StaticBatching::Batches();
    ASSERT_EQ(batches.size(), 2u);  // one per material
    EXPECT_EQ(batches[0]->material.Get(), &red);
    EXPECT_EQ(batches[0]->mesh->VertexCount(), 6);
    ASSERT_EQ(batches[0]->parts.size(), 2u);
    // The first part takes three indices, so the second begins at 3.
    EXPECT_EQ(batches[0]->parts[1].firstIndex, 3);
    // Vertex 4 is the second child's vertex 1: (0, 1, 0) plus the child's offset (0, 1, 0). The
    // root's own x = 10 does not appear.
    EXPECT_EQ(batches[0]->mesh->Vertices()[4], (Vector3{0, 2, 0}));  // in the root's space
    EXPECT_EQ(batches[1]->mesh->VertexCount(), 3);
    // Combining again leaves batched renderers alone; the batches go with their root.
    engine::StaticBatching::Combine(root);
    EXPECT_EQ(engine::StaticBatching::Batches().size(), 2u);
    engine::Object::DestroyImmediate(root);
    EXPECT_TRUE(engine::StaticBatching::Batches().empty());
}

TEST_F(RenderModelTest, QualityLevels) {
    EXPECT_EQ(QualitySettings::Names(), (std::vector<std::string>{"Low", "High"}));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    // This override on level 1 has to be gone after switching to level 0 and back.
    QualitySettings::SetAntiAliasing(0);
    QualitySettings::SetQualityLevel(0);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(QualitySettings::AntiAliasing(), 0);
    QualitySettings::SetQualityLevel(1);
    EXPECT_EQ(QualitySettings::AntiAliasing(), 2);  // the level's own value
    // Requests round down to 0, 2, 4 or 8 samples: 3 gives 2, 7 gives 4, 16 stops at 8, and a
    // negative number gives 0.
    for (const auto& [asked, got] : std::vector<std::pair<int, int>>{{1, 0}, {3, 2}, {4, 4}, {7, 4}, {16, 8}, {-2, 0}}) {
        QualitySettings::SetAntiAliasing(asked);
        EXPECT_EQ(QualitySettings::AntiAliasing(), got) << asked;
    }
    LogCapture capture;
    QualitySettings::SetQualityLevel(2);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_TRUE(capture.Contains("there is no quality level 2", LogType::Warning));
}

TEST_F(RenderModelTest, ScreenResolutionRequests) {
    EXPECT_EQ(Screen::CurrentResolution(), (engine::Resolution{1080, 1920, 60}));
    int changes = 0;
    auto sub = Screen::Changed().Subscribe([&] { ++changes; });
    Screen::SetResolution(864, 1536, true, 0);
    EXPECT_EQ(Screen::Width(), 864);
    EXPECT_EQ(Screen::Height(), 1536);
    // A requested rate of 0 ends up as the display's own 60.
    EXPECT_EQ(Screen::RequestedRefreshRate(), 60);
    EXPECT_EQ(Screen::CurrentResolution().width, 1080);  // the display stays
    Screen::SetResolution(864, 1536, true, 30);
    EXPECT_EQ(Screen::RequestedRefreshRate(), 30);
    // The second request altered just the refresh rate, which does not count as a change of size.
    EXPECT_EQ(changes, 1);

    LogCapture capture;
    Screen::SetResolution(0, 100, true);
    EXPECT_TRUE(capture.Contains("is not a valid resolution", LogType::Error));
    EXPECT_EQ(Screen::Width(), 864);

    Screen::SetDisplay({1920, 1080, 144});  // a request made: the drawing size stays
    EXPECT_EQ(Screen::Width(), 864);
    EXPECT_EQ(Screen::CurrentResolution().refreshRate, 144);
}

}  // namespace
