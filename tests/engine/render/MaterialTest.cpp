/*
 * Checks the values that drive shaders on their several levels: a material's own, a renderer's
 * property blocks and the global ones. Property names map to integer ids, and both forms reach the
 * same value. Renderers point at shared materials until material() or Materials() is called, which
 * puts a private copy in place. That copy belongs to its renderer, while plain shared materials
 * and textures are merely referred to and read as null once freed.
 */
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <memory>

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::MaterialPropertyBlock;
using engine::MeshRenderer;
using engine::Shader;
using engine::Vector4;

namespace {

// Global values and keywords outlast a single test, so they are cleared on both sides of it.
class MaterialTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::Shutdown();
        Shader::ResetGlobals();
    }
    void TearDown() override {
        engine::Application::Shutdown();
        Shader::ResetGlobals();
    }
};

TEST_F(MaterialTest, PropertyIdsAreStableAndDistinct) {
    const int visibility = Shader::PropertyToID("_Visibility");
    EXPECT_GT(visibility, 0);
    EXPECT_EQ(Shader::PropertyToID("_Visibility"), visibility);
    // Names are case-sensitive, so a small v makes another property with another id.
    EXPECT_NE(Shader::PropertyToID("_visibility"), visibility);
    EXPECT_EQ(Shader::PropertyName(visibility), "_Visibility");
    // An id that was never given out has an empty name instead of failing.
    EXPECT_EQ(Shader::PropertyName(-3), "");
}

TEST_F(MaterialTest, ValuesByNameOrId) {
    Material m("Custom/Gib", "Gib");
    m.SetFloat("_Visibility", 0.25f);
    EXPECT_FLOAT_EQ(m.GetFloat(Shader::PropertyToID("_Visibility")), 0.25f);
    m.SetColor(Color{1, 0.5f, 0, 1});  // "_Color"
    EXPECT_EQ(m.GetColor("_Color"), (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(m.GetVector("_Color"), (Vector4{1, 0.5f, 0, 1}));  // colours and vectors share values
    m.SetInt("_Mode", 3);
    EXPECT_EQ(m.GetInt("_Mode"), 3);
    EXPECT_TRUE(m.HasProperty("_Mode"));
    EXPECT_FALSE(m.HasProperty("_Missing"));
    // Reading a missing property gives zero or the clear colour, so HasProperty is the way to tell
    // it from one that was set to zero.
    EXPECT_FLOAT_EQ(m.GetFloat("_Missing"), 0);
    EXPECT_EQ(m.GetColor("_Missing"), Color::Clear());
    auto texture = std::make_unique<engine::Texture2D>(2, 2);
    m.SetMainTexture(texture.get());
    EXPECT_EQ(m.GetTexture("_MainTex"), texture.get());
    texture.reset();  // a freed texture reads as null
    EXPECT_EQ(m.MainTexture(), nullptr);
    // The property still exists after its texture is freed. It just holds no texture any more.
    EXPECT_TRUE(m.HasProperty("_MainTex"));
    m.SetFloat("_MainTex", 1);  // a value of another kind replaces it
    EXPECT_FLOAT_EQ(m.GetFloat("_MainTex"), 1);
}

TEST_F(MaterialTest, CopiesAreIndependent) {
    Material source("Standard", "Rock");
    source.SetFloat("_Glossiness", 0.5f);
    source.EnableKeyword("FOG");
    source.renderQueue = 3000;
    Material copy(source);
    EXPECT_EQ(copy.name, "Rock");
    EXPECT_EQ(copy.shaderName, "Standard");
    EXPECT_EQ(copy.renderQueue, 3000);
    // A copy keeps name, shader, queue, values and keywords but gets an identity of its own.
    EXPECT_NE(copy.GetInstanceID(), source.GetInstanceID());
    copy.SetFloat("_Glossiness", 0.9f);
    copy.EnableKeyword("TRANSPARENCY");
    copy.DisableKeyword("FOG");
    EXPECT_FLOAT_EQ(source.GetFloat("_Glossiness"), 0.5f);
    EXPECT_TRUE(source.IsKeywordEnabled("FOG"));
    EXPECT_FALSE(source.IsKeywordEnabled("TRANSPARENCY"));

    Material other("Other");
    // Values and keywords are taken over, but the shader stays that of the receiving material. FOG
    // is missing from the result because the copy had switched it off.
    other.CopyPropertiesFromMaterial(copy);
    EXPECT_EQ(other.shaderName, "Other");
    EXPECT_FLOAT_EQ(other.GetFloat("_Glossiness"), 0.9f);
    EXPECT_EQ(other.ShaderKeywords(), (std::vector<std::string>{"TRANSPARENCY"}));
    // Keywords form a set: the second B is dropped, and they come back sorted.
    other.SetShaderKeywords({"B", "A", "B"});
    EXPECT_EQ(other.ShaderKeywords(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(MaterialTest, RenderersCopyTheirSharedMaterialOnDemand) {
    auto shared = std::make_unique<Material>("Standard", "Wood");
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    auto* none = GameObject::Create("None")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared.get());
    b->SetSharedMaterial(shared.get());
    // Without a shared material there is nothing to copy, so asking for one gives null.
    EXPECT_EQ(none->material(), nullptr);

    Material* instance = a->material();
    EXPECT_NE(instance, shared.get());
    EXPECT_EQ(instance->name, "Wood (Instance)");
    EXPECT_EQ(a->material(), instance);  // made once
    // The copy takes the place of the original in the renderer's own list. Later changes to the
    // original therefore no longer reach this renderer, while b still uses the original.
    EXPECT_EQ(a->SharedMaterial(), instance);
    instance->SetFloat("_Visibility", 0);
    EXPECT_FALSE(shared->HasProperty("_Visibility"));
    EXPECT_EQ(b->SharedMaterial(), shared.get());

    // The copy can be shared with other renderers while its renderer holds it.
    const engine::Ref<Material> copy(instance);
    b->SetSharedMaterial(instance);
    EXPECT_EQ(b->SharedMaterial(), instance);
    // Giving the renderer another material ends the life of its copy. The other renderer held that
    // copy without owning it, so its entry turns to null instead of dangling.
    a->SetSharedMaterial(shared.get());  // back to the shared one: the copy is freed
    EXPECT_FALSE(copy);
    EXPECT_EQ(b->SharedMaterial(), nullptr);
    // Asking again makes a new copy, this time from the restored shared material.
    EXPECT_NE(a->material(), nullptr);

    auto second = std::make_unique<Material>("Standard", "Metal");
    b->SetSharedMaterials({shared.get(), second.get()});
    // Each entry of the list gets its own copy in the same position, so index 1 is the one made
    // from Metal.
    auto materials = b->Materials();
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[1]->name, "Metal (Instance)");
    EXPECT_EQ(b->SharedMaterials()[1], materials[1]);
    // The new list is compared with the copies the renderer owns before any is freed. The kept one
    // also isn't copied or renamed a second time.
    b->SetSharedMaterials({materials[1]});  // a copy the new list keeps stays alive
    EXPECT_EQ(b->SharedMaterial(), materials[1]);
    EXPECT_EQ(b->SharedMaterial()->name, "Metal (Instance)");

    second.reset();  // freed assets read as null
    // The freed material arrives as a null pointer. Its slot stays empty but isn't removed, so the
    // material behind it keeps index 1.
    a->SetSharedMaterials({second.get(), shared.get()});
    EXPECT_EQ(a->Materials()[0], nullptr);
}

TEST_F(MaterialTest, PropertyBlocksPerRendererAndMaterialIndex) {
    auto* r = GameObject::Create("R")->AddComponent<MeshRenderer>();
    EXPECT_FALSE(r->HasPropertyBlock());
    MaterialPropertyBlock block;
    block.SetFloat("_Visibility", 0.5f);
    // A block may be set for index 2 although the renderer has no materials at all.
    r->SetPropertyBlock(block, 2);
    EXPECT_TRUE(r->HasPropertyBlock());
    MaterialPropertyBlock read;
    r->GetPropertyBlock(read, 2);
    EXPECT_FLOAT_EQ(read.GetFloat("_Visibility"), 0.5f);
    // Reading replaces what the passed block held: the 0.5 from index 2 is gone after reading
    // index 1, which has no block. Leaving out the index asks for the renderer's own block, which
    // is separate from those per index.
    r->GetPropertyBlock(read, 1);
    EXPECT_TRUE(read.IsEmpty());
    r->GetPropertyBlock(read);
    EXPECT_TRUE(read.IsEmpty());

    block.Clear();
    r->SetPropertyBlock(block, 2);  // an empty block removes it
    EXPECT_FALSE(r->HasPropertyBlock());
}

TEST_F(MaterialTest, GlobalValuesAndKeywords) {
    Shader::SetGlobalFloat("_FogStartDistance", 40);
    // Globals accept a name or an id as materials do, so a value set by one can be read by the
    // other.
    Shader::SetGlobalInt(Shader::PropertyToID("_UseSkybox"), 1);
    Shader::SetGlobalVector("_CameraUp", Vector4{0, 1, 0, 0});
    Shader::SetGlobalColor("_SkyOverlayColorStart", Color::Red());
    auto sky = std::make_unique<engine::Texture2D>(4, 4);
    Shader::SetGlobalTexture("_SkyTexture", sky.get());
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat(Shader::PropertyToID("_FogStartDistance")), 40);
    EXPECT_EQ(Shader::GetGlobalInt("_UseSkybox"), 1);
    EXPECT_EQ(Shader::GetGlobalVector("_CameraUp"), (Vector4{0, 1, 0, 0}));
    EXPECT_EQ(Shader::GetGlobalColor("_SkyOverlayColorStart"), Color::Red());
    EXPECT_EQ(Shader::GetGlobalTexture("_SkyTexture"), sky.get());
    Shader::EnableKeyword("FOG");
    EXPECT_TRUE(Shader::IsKeywordEnabled("FOG"));
    Shader::DisableKeyword("FOG");
    EXPECT_FALSE(Shader::IsKeywordEnabled("FOG"));
    Shader::ResetGlobals();
    // After the reset a global reads as zero, just as if it had never been set.
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_FogStartDistance"), 0);
}

}  // namespace
