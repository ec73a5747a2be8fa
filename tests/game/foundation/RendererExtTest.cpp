/*
 * Tests the renderer helpers on a small model that is rebuilt for each test. Data flows from a
 * hierarchy lookup to a list of renderers, from there to a map of shared materials with their
 * renderers, and then to one material instance per map entry. The map doubles as the undo record:
 * it must be taken before the replacement, because restoring reads the original materials from it.
 * Several tests change the model or its materials between these stages to see what the helpers
 * skip.
 */
#include "foundation/RendererExt.h"

#include "foundation/ShaderHash.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using engine::GameObject;
using engine::LogCapture;
using engine::LogType;
using engine::Material;
using engine::MeshRenderer;
using engine::Renderer;
namespace RendererExt = Quorvane::Experimental::RendererExt;

namespace {

// A model: a root with three mesh renderers (a and b share "stone", c has "wood"), a fourth
// without a material, and an inactive child with a sprite renderer on "stone".
class RendererExtTest : public ::testing::Test {
protected:
    // The order in which the parts are created matters: the tests compare whole lists, and the
    // lookups return the renderers in child order a, b, c, bare, with the hidden sprite last. The
    // hidden object is switched off after it has its renderer and material.
    void SetUp() override {
        engine::Application::Shutdown();
        root = GameObject::Create("Model");
        a = Part("a", stone.get());
        b = Part("b", stone.get());
        c = Part("c", wood.get());
        bare = Part("bare", nullptr);
        GameObject* hidden = GameObject::Create("hidden", root->transform());
        sprite = hidden->AddComponent<engine::SpriteRenderer>();
        sprite->SetSharedMaterial(stone.get());
        hidden->SetActive(false);
    }
    void TearDown() override { engine::Application::Shutdown(); }

    // A null material leaves the renderer's slot as it was created, which the fade test later
    // reads back as null.
    MeshRenderer* Part(const std::string& name, Material* material) {
        auto* r = GameObject::Create(name, root->transform())->AddComponent<MeshRenderer>();
        if (material) r->SetSharedMaterial(material);
        return r;
    }

    // The fixture owns the two materials and the renderers are handed raw pointers. Both are built
    // before SetUp runs and freed after TearDown has shut the engine down, unless a test resets
    // one early.
    std::unique_ptr<Material> stone = std::make_unique<Material>("Standard", "stone");
    std::unique_ptr<Material> wood = std::make_unique<Material>("Standard", "wood");
    GameObject* root = nullptr;
    MeshRenderer *a = nullptr, *b = nullptr, *c = nullptr, *bare = nullptr;
    Renderer* sprite = nullptr;
};

TEST_F(RendererExtTest, HierarchyLookupsHonourInactiveObjects) {
    EXPECT_EQ(RendererExt::GetRenderersInChildren(root, false), (std::vector<Renderer*>{a, b, c, bare}));
    EXPECT_EQ(RendererExt::GetRenderersInChildren(root, true), (std::vector<Renderer*>{a, b, c, bare, sprite}));
    EXPECT_EQ(RendererExt::GetMeshRenderersInChildren(root, true), (std::vector<MeshRenderer*>{a, b, c, bare}));
    // A null root is an error and does not yield an empty list.
    EXPECT_THROW(RendererExt::GetRenderersInChildren(nullptr, true), std::invalid_argument);
}

// Groups appear in the order in which their material is first met: stone through a, then wood
// through c. Inside a group the renderers keep the order of the input list.
TEST_F(RendererExtTest, SharedMaterialMapGroupsRenderersByTheirFirstMaterial) {
    const auto map = RendererExt::GetSharedMaterials(RendererExt::GetMeshRenderersInChildren(root, false));
    ASSERT_EQ(map.size(), 2u);  // the renderer without a material is left out
    EXPECT_EQ(map[0].material.Get(), stone.get());
    EXPECT_EQ(map[0].renderers, (std::vector<engine::Ref<Renderer>>{a, b}));
    EXPECT_EQ(map[1].material.Get(), wood.get());
    EXPECT_EQ(map[1].renderers, (std::vector<engine::Ref<Renderer>>{c}));
}

TEST_F(RendererExtTest, FadeReplacesWithOneInstancePerSharedMaterialAndRestores) {
    // Gives the asset a known visibility of 1, so that the later check can tell whether fading the
    // instances to 0.25 leaked into it.
    stone->SetFloat(ShaderHash::VISIBILITY, 1);
    const auto renderers = RendererExt::GetRenderersInChildren(root, false);
    const auto map = RendererExt::GetSharedMaterials(renderers);
    const auto instances = RendererExt::ReplaceSharedMaterialsWithSharedInstanceMaterials(map);

    // Two map entries give two instances in the same order, so index 0 belongs to stone and index
    // 1 to wood.
    ASSERT_EQ(instances.size(), 2u);
    EXPECT_EQ(a->SharedMaterial(), instances[0].Get());
    EXPECT_EQ(b->SharedMaterial(), instances[0].Get());  // a and b share one instance
    EXPECT_EQ(c->SharedMaterial(), instances[1].Get());
    EXPECT_EQ(instances[0]->name, "stone (Instance)");
    EXPECT_EQ(bare->SharedMaterial(), nullptr);  // untouched

    RendererExt::EnableTransparencyOnInstanceMaterials(instances);
    RendererExt::SetVisibilityOnInstanceMaterials(instances, 0.25f);
    for (const auto& instance : instances) {
        EXPECT_TRUE(instance->IsKeywordEnabled("TRANSPARENCY"));
        EXPECT_EQ(instance->GetFloat("_Visibility"), 0.25f);
    }
    // The shared assets and the inactive renderer keep their values.
    EXPECT_FALSE(stone->IsKeywordEnabled("TRANSPARENCY"));
    EXPECT_EQ(stone->GetFloat(ShaderHash::VISIBILITY), 1.0f);
    EXPECT_EQ(sprite->SharedMaterial(), stone.get());

    // Restoring puts the materials of the map back into its renderers. The bare renderer is in no
    // group, so it keeps its empty slot.
    RendererExt::RestoreSharedMaterials(map);
    EXPECT_EQ(a->SharedMaterial(), stone.get());
    EXPECT_EQ(b->SharedMaterial(), stone.get());
    EXPECT_EQ(c->SharedMaterial(), wood.get());
    EXPECT_EQ(bare->SharedMaterial(), nullptr);
    // The instances are gone with their slots: driving them afterwards is harmless.
    EXPECT_FALSE(instances[0]);
    // The list still has two entries here, but the references have gone null, so the call has to
    // skip them.
    RendererExt::SetVisibilityOnInstanceMaterials(instances, 0);
}

// The map is built first and goes stale afterwards: a is destroyed and wood is freed while their
// entries remain. Replacing and restoring must both work with what is left, which is b on stone.
TEST_F(RendererExtTest, ReplacementSkipsDestroyedRenderersAndMaterials) {
    auto map = RendererExt::GetSharedMaterials(std::vector<Renderer*>{a, b, c});
    engine::Object::DestroyImmediate(a);
    wood.reset();
    const auto instances = RendererExt::ReplaceSharedMaterialsWithSharedInstanceMaterials(map);
    ASSERT_EQ(instances.size(), 1u);  // stone from b; the freed wood makes none
    EXPECT_EQ(b->SharedMaterial(), instances[0].Get());
    RendererExt::RestoreSharedMaterials(map);
    EXPECT_EQ(b->SharedMaterial(), stone.get());
}

// The renderer count includes the one without a material: a, b, c and bare make 4, and the hidden
// sprite makes 5. The material count stays at 2 because the sprite also uses stone.
TEST_F(RendererExtTest, DebugInfoLogsTheCounts) {
    struct Case {
        bool includeInactive;
        bool debugInfo;
        const char* log;  // null: nothing logged
    };
    const Case cases[] = {
        {false, true, "[ReplaceSharedMaterials] Renderers: 4. Shared materials: 2. Created material instances: 2"},
        {true, true, "[ReplaceSharedMaterials] Renderers: 5. Shared materials: 2. Created material instances: 2"},
        {true, false, nullptr},
    };
    for (const Case& test : cases) {
        // A new capture for each case keeps the expected number of entries at one, or none when
        // debug output is off.
        LogCapture capture;
        const auto instances =
            RendererExt::ReplaceSharedMaterialsWithSharedInstanceMaterials(root, test.includeInactive, test.debugInfo);
        EXPECT_EQ(instances.size(), 2u);
        if (test.log) {
            ASSERT_EQ(capture.Entries().size(), 1u);
            EXPECT_EQ(capture.Entries()[0].message, test.log);
            EXPECT_EQ(capture.Entries()[0].type, LogType::Log);
        } else {
            EXPECT_TRUE(capture.Entries().empty());
        }
        // Back to the assets for the next case.
        for (Renderer* r : {static_cast<Renderer*>(a), static_cast<Renderer*>(b), sprite}) r->SetSharedMaterial(stone.get());
        // Without this reset the next case would start from the instances of the previous one
        // instead of stone and wood.
        c->SetSharedMaterial(wood.get());
    }
}

}  // namespace
