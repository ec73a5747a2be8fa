// Every asset the content tools made during the build, reached by its address through the
// catalogue with the hand-written and the generated content folders, as the game reaches them.
#include "GlbCheck.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/AudioClipCache.h"
#include "engine/assets/AudioClipData.h"
#include "engine/assets/EngineTypes.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/SpriteSheet.h"
#include "engine/ui/SpriteSheetRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

class GeneratedContent : public ::testing::Test {
protected:
    void SetUp() override {
        Application::Shutdown();
        AssetCatalogue::Shutdown();
        RegisterEngineTypes();
        AssetCatalogue::SetContentRoots({QV_CONTENT_DIR, QV_GENERATED_CONTENT_DIR});
        std::ifstream in(std::filesystem::path(QV_GENERATED_CONTENT_DIR) / "manifest.json");
        manifest = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(manifest.is_discarded());
    }
    void TearDown() override {
        Application::Shutdown();
        AssetCatalogue::Shutdown();
    }
    nlohmann::json manifest;
};

Transform* Child(Transform* parent, const std::string& name) {
    for (int i = 0; i < parent->ChildCount(); ++i)
        if (parent->GetChild(i)->gameObject()->name == name) return parent->GetChild(i);
    return nullptr;
}

float Peak(std::span<const float> s) {
    float m = 0;
    for (float v : s) m = std::max(m, std::abs(v));
    return m;
}

TEST_F(GeneratedContent, EveryGeneratedAssetLoadsByItsAddress) {
    int models = 0, sounds = 0, music = 0, sheets = 0;
    for (auto it = manifest["assets"].begin(); it != manifest["assets"].end(); ++it) {
        const std::string& address = it.key();
        const std::string type = it.value()["type"];
        SCOPED_TRACE(address);
        if (type == "model") {
            // Read as the model loader reads it: through the catalogue's own file access.
            std::ifstream file(std::filesystem::path(QV_GENERATED_CONTENT_DIR) / it.value()["path"].get<std::string>(), std::ios::binary);
            const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
            toolstest::Glb glb;
            EXPECT_EQ(toolstest::CheckGlb(bytes, glb), "");
            ++models;
            continue;
        }
        auto handle = AssetCatalogue::LoadAssetNow<Object>(address);
        ASSERT_EQ(handle.Status(), AsyncStatus::Succeeded) << handle.Error();
        Object* asset = handle.Result();
        ASSERT_NE(asset, nullptr);
        if (type == "audio") {
            const auto* data = dynamic_cast<AudioClipData*>(asset);
            ASSERT_NE(data, nullptr);
            const auto clip = AudioClipCache::ClipOf(*data, address);
            ASSERT_NE(clip, nullptr);
            EXPECT_GT(clip->Length(), 0.04f);
            EXPECT_GT(Peak(clip->Data()), 0.3f);  // audible
            EXPECT_LE(Peak(clip->Data()), 1.0f);
            if (data->IsOggVorbis()) {
                ++music;
                EXPECT_GT(clip->Length(), 20.0f);
            } else {
                ++sounds;
            }
        } else if (type == "spritesheet") {
            ++sheets;
            EXPECT_EQ(SpriteSheetRegistry::Find(address), asset);
        } else if (type == "sprite") {
            EXPECT_GT(dynamic_cast<Sprite*>(asset)->Size().x, 0);
        } else if (type == "prefab") {
            EXPECT_NE(dynamic_cast<GameObject*>(asset), nullptr);
        }
        AssetCatalogue::Release(handle);
    }
    EXPECT_GT(models, 100);
    EXPECT_GE(sounds, 20);
    EXPECT_GE(music, 3);
    EXPECT_GT(sheets, 100);
}

TEST_F(GeneratedContent, TheFirstPlanetsTemplateLoadsByItsLevelAddress) {
    // The level template's address is the planet key followed by "Level".
    auto level = AssetCatalogue::LoadAssetNow<GameObject>(std::string("Planet1") + "Level");
    ASSERT_EQ(level.Status(), AsyncStatus::Succeeded) << level.Error();
    GameObject* root = level.Result();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name, "Planet1Level");
    Transform* planet = Child(root->transform(), "Planet");
    ASSERT_NE(planet, nullptr);
    Transform* ground = Child(planet, "Ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->ChildCount(), 642);
    for (const char* address : {"Planet1Sky", "Planet1Skybox"}) EXPECT_TRUE(AssetCatalogue::Exists(address)) << address;
}

}  // namespace
