// Animator controllers and sequences as data assets: loaded by address, compiled as they load,
// referred to from a prefab's animator and sequence player, and run by the frame loop.
#include "AssetFixture.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Sequence.h"
#include "engine/animation/SequencePlayer.h"
#include "engine/assets/DocumentReader.h"
#include "engine/assets/EngineTypes.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/assets/Instantiate.h"
#include "engine/io/TempFolder.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace assettest {
namespace {

using engine::Animator;
using engine::AnimatorController;
using engine::AssetCatalogue;
using engine::GameObject;
using engine::Sequence;
using engine::SequencePlayer;

class AnimationAssetsTest : public AssetTest {
protected:
    // Each frame lasts 0.1 s. The clip and event times these tests wait for, 0.25 and 0.45, fall
    // between frame ends, so rounding in the summed time cannot move them to another frame.
    static void Frames(int count) { engine::Application::RunHeadless(count, 0.1f); }
    static bool InState(const Animator* animator, const char* state) {
        return animator->GetCurrentAnimatorStateInfo(0).IsName(state);
    }
};

TEST_F(AnimationAssetsTest, PrefabAnimatorRunsTheControllerItsDocumentNames) {
    auto prefab = AssetCatalogue::LoadAssetNow<GameObject>("TestAnimated");
    ASSERT_NE(prefab.Result(), nullptr);
    // This takes a second hold on the controller, beside the one the prefab has, and so needs its
    // own release at the end.
    auto controller = AssetCatalogue::LoadAssetNow<AnimatorController>("TestController");
    ASSERT_NE(controller.Result(), nullptr);

    GameObject* worker = engine::Instantiate(prefab.Result());
    auto* animator = worker->GetComponent<Animator>();
    auto* log = worker->GetComponent<AnimationEventLog>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(animator->RuntimeAnimatorController(), controller.Result());  // shared with the catalogue, not copied
    ASSERT_TRUE(animator->HasController());
    EXPECT_TRUE(InState(animator, "Idle"));

    // Without the parameter set, time alone neither leaves Idle nor fires an event.
    Frames(3);
    EXPECT_TRUE(InState(animator, "Idle"));
    EXPECT_TRUE(log->got.empty());

    animator->SetBool("Working", true);
    // The parameter takes effect when the animator is next updated, so one frame is needed before
    // the state changes.
    Frames(1);
    EXPECT_TRUE(InState(animator, "Refine"));
    Frames(3);  // 0.3 of the loop: before the event at 0.45
    EXPECT_TRUE(log->got.empty());
    Frames(3);  // 0.6
    EXPECT_EQ(log->got, std::vector<std::string>{"Refined"});
    // From 0.6 the loop runs on for 1.0 s and passes the event mark once more. A second entry
    // shows that the event fires once in each pass, not once per state entry or once per frame.
    Frames(10);  // one more loop
    EXPECT_EQ(log->got, (std::vector<std::string>{"Refined", "Refined"}));

    animator->SetBool("Working", false);
    Frames(1);
    EXPECT_TRUE(InState(animator, "Idle"));
    AssetCatalogue::Release(controller);
    AssetCatalogue::Release(prefab);
}

TEST_F(AnimationAssetsTest, PrefabSequencePlayerPlaysTheSequenceItsDocumentNames) {
    auto prefab = AssetCatalogue::LoadAssetNow<GameObject>("TestAnimated");
    ASSERT_NE(prefab.Result(), nullptr);
    GameObject* worker = engine::Instantiate(prefab.Result());
    auto* animator = worker->GetComponent<Animator>();
    auto* player = worker->GetComponent<SequencePlayer>();
    auto* log = worker->GetComponent<AnimationEventLog>();
    ASSERT_NE(player, nullptr);
    Sequence* sequence = player->PlayableAsset();
    ASSERT_NE(sequence, nullptr);
    // The asset can be traced back to its address, which shows that the player got the catalogue's
    // own sequence from the prefab's document.
    EXPECT_EQ(AssetCatalogue::AddressOf(sequence), "TestSequence");
    ASSERT_EQ(sequence->OutputTrackCount(), 1);
    EXPECT_EQ(sequence->GetOutputTrack(0)->name, "Worker");
    EXPECT_DOUBLE_EQ(player->Duration(), 1.0);

    // Bindings belong to the player and not to the sequence asset, so each instance has to connect
    // the track to its own animator before the clips can reach it.
    player->SetGenericBinding(sequence->GetOutputTrack(0), animator);
    player->Play();
    Frames(2);  // 0.2: before the clip at 0.25
    EXPECT_TRUE(InState(animator, "Idle"));
    // The third frame ends at 0.3, past the clip's start at 0.25, and switches the animator to
    // Wave.
    Frames(1);
    EXPECT_TRUE(InState(animator, "Wave"));
    // The state was entered in the frame before; the event inside Wave is looked for only after
    // the animator has run one frame further.
    Frames(1);
    EXPECT_EQ(log->got, std::vector<std::string>{"Waved"});
    AssetCatalogue::Release(prefab);
}

TEST_F(AnimationAssetsTest, ThePrefabHoldsItsControllerAndSequenceUntilItIsReleased) {
    auto prefab = AssetCatalogue::LoadAssetNow<GameObject>("TestAnimated");
    ASSERT_NE(prefab.Result(), nullptr);
    // Only the prefab was asked for. The other two were loaded because its document names them,
    // and they are counted as loaded assets of their own.
    EXPECT_EQ(AssetCatalogue::LoadedCount(), 3u);  // the prefab, its controller and its sequence
    GameObject* worker = engine::Instantiate(prefab.Result());
    auto* animator = worker->GetComponent<Animator>();
    ASSERT_TRUE(animator->HasController());

    // The prefab's handle is the sole one taken here, so releasing it lets go of the two assets it
    // held as well. An instance does not count as a holder: its references turn null while the
    // object itself lives on.
    AssetCatalogue::Release(prefab);
    EXPECT_EQ(AssetCatalogue::LoadedCount(), 0u);
    EXPECT_EQ(animator->RuntimeAnimatorController(), nullptr);
    EXPECT_EQ(worker->GetComponent<SequencePlayer>()->PlayableAsset(), nullptr);
    // The frames run both components with their assets gone, and the controller must not come
    // back.
    Frames(2);  // the instance runs on without its assets
    EXPECT_FALSE(animator->HasController());
}

TEST_F(AnimationAssetsTest, ControllerDocumentsAreCompiledAsTheyLoad) {
    engine::test::TempFolder content;
    Write(content.Path(), "manifest.json", R"({"assets": {"Broken": {"type": "data", "path": "Broken.json"}}})");
    // The transition names a state that the layer lacks, while the rest of the document is well
    // formed. This separates a bad link from a document that cannot be read.
    Write(content.Path(), "Broken.json", R"({"kind": "data", "type": "AnimatorController", "name": "Broken", "fields": {
        "parameters": [{"name": "Go", "type": "Trigger"}],
        "layers": [{"name": "Base Layer", "states": [
            {"name": "A", "transitions": [{"destination": "Nowhere", "conditions": [{"mode": "If", "parameter": "Go"}]}]}]}]}})");
    // From here addresses are looked up in the temporary folder, so the manifest and the document
    // are written first.
    AssetCatalogue::SetContentRoot(content.Path());

    // Capturing starts before the load, since the message is expected from the load and would
    // otherwise be missed.
    engine::LogCapture log;
    auto handle = AssetCatalogue::LoadAssetNow<AnimatorController>("Broken");
    AnimatorController* controller = handle.Result();
    // An unknown destination is reported but does not fail the load; the controller is still
    // handed out.
    ASSERT_NE(controller, nullptr);
    // Logged by the load itself, before any animator uses the controller.
    EXPECT_TRUE(log.Contains("'Broken': a transition from 'A' leads to the unknown state 'Nowhere'", engine::LogType::Error));
    ASSERT_EQ(controller->Compiled().layers.size(), 1u);
    // The transition is kept in the compiled layer, with -1 in place of a state index. Code that
    // follows transitions has to check for it before indexing the states.
    EXPECT_EQ(controller->Compiled().layers[0].states[0].transitions[0].destination, -1);
    AssetCatalogue::Release(handle);
}

TEST_F(AnimationAssetsTest, DocumentsNameEveryEngineComponentWithItsFields) {
    // Set up before registering and parsing, so that a message from either step, or from building
    // the objects, is caught.
    engine::LogCapture log;
    engine::RegisterEngineTypes();  // again: harmless
    // One object carries all twelve components, so a single build covers every type name. Those
    // with a field to compare are given one; the two audio components come without a fields entry,
    // which must be accepted too.
    const auto document = engine::DocumentReader::Parse(R"({"kind": "scene", "objects": [{"name": "All", "components": [
        {"type": "Animator", "fields": {"speed": 2}},
        {"type": "SequencePlayer", "fields": {"playOnAwake": false}},
        {"type": "ParticleSystem", "fields": {"duration": 3}},
        {"type": "TrailRenderer", "fields": {"time": 0.25}},
        {"type": "MeshFilter", "fields": {"mesh": null}},
        {"type": "MeshRenderer", "fields": {"sortingOrder": 4}},
        {"type": "SpriteRenderer", "fields": {"flipX": true}},
        {"type": "LineRenderer", "fields": {"widthMultiplier": 3}},
        {"type": "Camera", "fields": {"fieldOfView": 40}},
        {"type": "Light", "fields": {"intensity": 0.5}},
        {"type": "AudioSource"},
        {"type": "AudioListener"}]}]})",
                                                         engine::DocumentKind::Scene, "All");
    ASSERT_TRUE(document);
    engine::DocumentContext context("All");
    const auto roots = engine::DocumentReader::BuildObjects(*document, engine::DocumentKind::Scene, context, nullptr);
    ASSERT_EQ(roots.size(), 1u);
    // An unknown type or field would show up as a log entry. Each entry is a non-fatal failure, so
    // one run lists all the messages and still goes on to the field checks.
    for (const auto& entry : log.Entries()) ADD_FAILURE() << "logged: " << entry.message;
    GameObject* all = roots[0].object;
    EXPECT_FLOAT_EQ(all->GetComponent<Animator>()->speed, 2);
    EXPECT_FALSE(all->GetComponent<SequencePlayer>()->playOnAwake);
    EXPECT_FLOAT_EQ(all->GetComponent<engine::ParticleSystem>()->duration, 3);
    EXPECT_FLOAT_EQ(all->GetComponent<engine::TrailRenderer>()->time, 0.25f);
    // Its mesh is null in the document, so only the component's presence can be checked, as with
    // the audio components below.
    EXPECT_NE(all->GetComponent<engine::MeshFilter>(), nullptr);
    EXPECT_EQ(all->GetComponent<engine::MeshRenderer>()->sortingOrder, 4);
    EXPECT_TRUE(all->GetComponent<engine::SpriteRenderer>()->flipX);
    EXPECT_FLOAT_EQ(all->GetComponent<engine::LineRenderer>()->widthMultiplier, 3);
    EXPECT_FLOAT_EQ(all->GetComponent<engine::Camera>()->fieldOfView, 40);
    EXPECT_FLOAT_EQ(all->GetComponent<engine::Light>()->intensity, 0.5f);
    EXPECT_NE(all->GetComponent<engine::AudioSource>(), nullptr);
    EXPECT_NE(all->GetComponent<engine::AudioListener>(), nullptr);
}

}  // namespace
}  // namespace assettest
