// Models by address: a .glb's meshes, materials, hierarchy and clips, and an animator playing
// the clips on the instance's transforms.
#include "AssetFixture.h"
#include "support/GlbWriter.h"

#include "engine/animation/AnimationClipSet.h"
#include "engine/animation/Animator.h"
#include "engine/assets/ModelAsset.h"
#include "engine/core/Debug.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <filesystem>

namespace assettest {
namespace {

using namespace engine;

class ModelAssetTest : public AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        root = std::filesystem::temp_directory_path() / ("qv_model_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        Write(root, "manifest.json", "{\"assets\": {}}");
        Write(root, "kit/manifest.json",
              R"({"assets": {"Pawn": {"type": "model", "path": "pawn.glb"},
                             "Broken": {"type": "model", "path": "broken.glb"},
                             "Short": {"type": "model", "path": "short.glb"}}})");
        const std::string glb = testsupport::TestModelGlb();
        Write(root, "kit/pawn.glb", glb);
        Write(root, "kit/broken.glb", "this is not a model");
        Write(root, "kit/short.glb", glb.substr(0, glb.size() / 2));
        AssetCatalogue::SetContentRoot(root);
    }
    void TearDown() override {
        AssetTest::TearDown();
        std::filesystem::remove_all(root);
    }

    // A controller whose "Idle" state plays nothing and whose "Wave" state plays the clip, with
    // the length taken from the clip (none authored); "Go" cross-fades to it over `fade` seconds.
    static std::unique_ptr<AnimatorController> Controller(float fade) {
        auto c = AnimatorController::FromJson(R"({"parameters": [{"name": "Go", "type": "Trigger"}],
            "layers": [{"name": "Base", "defaultState": "Idle", "states": [
              {"name": "Idle", "transitions": [{"destination": "Wave", "duration": )" +
                                              std::to_string(fade) + R"(, "conditions": [{"mode": "If", "parameter": "Go"}]}]},
              {"name": "Wave", "clip": "Wave", "loop": true}]}]})");
        return c;
    }

    std::filesystem::path root;
};

TEST_F(ModelAssetTest, LoadsHierarchyMeshesMaterialsAndClips) {
    auto handle = AssetCatalogue::LoadAssetNow<GameObject>("Pawn");
    ASSERT_TRUE(handle.IsDone());
    GameObject* model = handle.Result();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->name, "Pawn");
    ASSERT_EQ(model->transform()->ChildCount(), 1);
    Transform* body = model->transform()->GetChild(0);
    EXPECT_EQ(body->gameObject()->name, "Body");
    ASSERT_EQ(body->ChildCount(), 1);
    Transform* arm = body->GetChild(0);
    EXPECT_EQ(arm->gameObject()->name, "Arm");
    EXPECT_FLOAT_EQ(arm->LocalPosition().x, -0.25f);  // x mirrored into the left-handed frame

    const Mesh* mesh = body->GetComponent<MeshFilter>()->SharedMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->VertexCount(), 4);
    EXPECT_EQ(mesh->GetTriangles(0).size(), 6u);
    EXPECT_FLOAT_EQ(mesh->Vertices()[0].x, 0.5f);
    EXPECT_FLOAT_EQ(mesh->Normals()[0].z, -1.0f);
    ASSERT_EQ(mesh->Colors().size(), 4u);
    EXPECT_FLOAT_EQ(mesh->UV()[0].y, 0.0f);  // v flipped: texture rows run from the bottom
    const Mesh* armMesh = arm->GetComponent<MeshFilter>()->SharedMesh();
    EXPECT_FLOAT_EQ(armMesh->Colors()[0].g, 0.0f);
    // Faces stay clockwise from the front (-z side): the normal of the first triangle points to -z.
    const auto& v = mesh->Vertices();
    const auto& t = mesh->GetTriangles(0);
    EXPECT_LT(Vector3::Cross(v[t[1]] - v[t[0]], v[t[2]] - v[t[0]]).z, 0.0f);

    const Material* material = body->GetComponent<MeshRenderer>()->SharedMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->shaderName, "Standard");
    EXPECT_EQ(material->name, "Paint");

    const auto* clips = model->GetComponent<AnimationClipSet>();
    ASSERT_NE(clips, nullptr);
    const AnimationClip* wave = clips->Find("Wave");
    ASSERT_NE(wave, nullptr);
    EXPECT_FLOAT_EQ(wave->Length(), 1.0f);
    ASSERT_EQ(wave->channels.size(), 2u);
    EXPECT_EQ(wave->channels[0].path, "Body/Arm");
    EXPECT_EQ(wave->channels[1].path, "Body");

    // Releasing frees the template and everything it held.
    const Ref<Mesh> meshRef(const_cast<Mesh*>(mesh));
    AssetCatalogue::Release(handle);
    EXPECT_FALSE(meshRef);
}

TEST_F(ModelAssetTest, DamagedFilesFailWithAddressAndReason) {
    for (const bool async : {false, true})
    for (const char* address : {"Broken", "Short"}) {
        SCOPED_TRACE(async ? "read on the load worker" : "loaded at once");
        std::vector<std::string> errors;
        const auto previous = Debug::SetSink([&](const LogEntry& e) {
            if (e.type == LogType::Error) errors.push_back(e.message);
        });
        auto handle = async ? AssetCatalogue::LoadAssetAsync<GameObject>(address) : AssetCatalogue::LoadAssetNow<GameObject>(address);
        if (async) Step();
        Debug::SetSink(previous);
        EXPECT_TRUE(handle.IsDone());
        EXPECT_EQ(handle.Result(), nullptr) << address;
        ASSERT_EQ(errors.size(), 1u) << address;
        EXPECT_NE(errors[0].find(address), std::string::npos) << errors[0];
        EXPECT_FALSE(handle.Error().empty());
        AssetCatalogue::Release(handle);
    }
}

// An async load reads and decodes the file on the load worker and makes the model in a later frame.
TEST_F(ModelAssetTest, AnAsyncLoadMakesTheModelInALaterFrame) {
    auto handle = AssetCatalogue::LoadAssetAsync<GameObject>("Pawn");
    EXPECT_FALSE(handle.IsDone());
    Step();
    ASSERT_TRUE(handle.IsDone());
    GameObject* model = handle.Result();
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->transform()->ChildCount(), 1);
    EXPECT_NE(model->transform()->GetChild(0)->GetComponent<MeshFilter>(), nullptr);
    EXPECT_NE(model->GetComponent<AnimationClipSet>(), nullptr);
}

TEST_F(ModelAssetTest, AnimatorPlaysClipOnInstanceAndCrossFades) {
    auto handle = AssetCatalogue::LoadAssetNow<GameObject>("Pawn");
    ASSERT_NE(handle.Result(), nullptr);
    auto controller = Controller(0.5f);
    GameObject* pawn = Instantiate(handle.Result());
    auto* animator = pawn->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(controller.get());
    Transform* body = pawn->transform()->GetChild(0);
    Transform* arm = body->GetChild(0);

    Step();  // Idle plays nothing: the pose stays as authored
    EXPECT_FLOAT_EQ(body->LocalPosition().y, 0.0f);

    animator->SetTrigger("Go");
    Step();  // the transition starts
    ASSERT_TRUE(animator->IsInTransition(0));
    EXPECT_FLOAT_EQ(animator->GetNextAnimatorStateInfo(0).length, 1.0f);  // the clip's length
    // Half-way through the fade the body is half-way to the clip's pose.
    for (int i = 0; i < 12; ++i) Step();  // 0.26 s into a 0.5 s fade
    ASSERT_TRUE(animator->IsInTransition(0));
    const float w = animator->GetAnimatorTransitionInfo(0).normalizedTime;
    const float clipTime = animator->GetNextAnimatorStateInfo(0).normalizedTime;
    EXPECT_NEAR(body->LocalPosition().y, w * clipTime, 1e-4f);

    for (int i = 0; i < 30; ++i) Step();
    ASSERT_FALSE(animator->IsInTransition(0));
    // Sampled at a few times of the looping clip: rotation about z (mirrored: negative angle).
    for (int frames : {5, 10, 20}) {
        for (int i = 0; i < frames; ++i) Step();
        const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
        const float time = info.normalizedTime - std::floor(info.normalizedTime);
        EXPECT_NEAR(body->LocalPosition().y, time, 1e-4f);
        EXPECT_LT(Quaternion::Angle(arm->LocalRotation(), Quaternion::Euler(0, 0, -90.0f * time)), 0.05f) << time;
    }
}

}  // namespace
}  // namespace assettest
