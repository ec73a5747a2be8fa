// Authored animation clips: clip documents loaded by address, mended as they load, named by a
// controller and played by a real animator onto UI objects (rect, group alpha, colour, active
// state), with their events sent through the animator's one event path.
#include "engine/assets/AssetFixture.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationClipSet.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Debug.h"
#include "engine/io/TempFolder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace assettest {
namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::AssetCatalogue;
using engine::ClipChannel;
using engine::ClipInterpolation;
using engine::ClipProperty;
using engine::GameObject;
using engine::Vector4;

// Gives each test its own temporary content folder with a small set of documents that refer to one
// another by address, and points the catalogue at it.
class AnimationClipTest : public AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        // The manifest maps an address to a document type and a file. Loading Panel leads on to
        // PanelAnimator through its controller field, and from there to SlideIn through the
        // controller's clip list.
        Write(content.Path(), "manifest.json", R"({"assets": {
            "SlideIn": {"type": "data", "path": "SlideIn.json"},
            "PanelAnimator": {"type": "data", "path": "PanelAnimator.json"},
            "Panel": {"type": "prefab", "path": "Panel.json"},
            "PlainAnimator": {"type": "data", "path": "PlainAnimator.json"},
            "Sign": {"type": "prefab", "path": "Sign.json"}}})");
        // One second: slides in from the left while fading in and tinting the icon; the badge
        // is switched off half-way; "Log" at the end.
        Write(content.Path(), "SlideIn.json", R"({"kind": "data", "type": "AnimationClip", "name": "SlideIn", "fields": {
            "channels": [
                {"path": "", "property": "AnchoredPosition", "times": [0, 1], "values": [{"x": -100, "y": 20}, {"x": 0, "y": 20}]},
                {"path": "", "property": "Alpha", "times": [0, 1], "values": [{"x": 0}, {"x": 1}]},
                {"path": "Icon", "property": "Color", "times": [0, 1], "values": [{"x": 1, "y": 0, "z": 0, "w": 1}, {"x": 1, "y": 1, "z": 1, "w": 1}]},
                {"path": "Badge", "property": "Active", "times": [0, 0.5], "values": [{"x": 1}, {"x": 0}]}],
            "events": [{"time": 1, "functionName": "Log", "stringParameter": "SlidIn"}]}})");
        // The state's authored length (3 s) gives way to the clip's.
        Write(content.Path(), "PanelAnimator.json", R"({"kind": "data", "type": "AnimatorController", "name": "PanelAnimator", "fields": {
            "parameters": [{"name": "Show", "type": "Trigger"}],
            "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [
                {"name": "Idle", "transitions": [{"destination": "Show", "conditions": [{"mode": "If", "parameter": "Show"}]}]},
                {"name": "Show", "clip": "SlideIn", "length": 3}]}],
            "clips": [{"address": "SlideIn"}]}})");
        // The children's names must match the channel paths "Icon" and "Badge", and their order
        // matters too: the test fetches Icon as child 0 and Badge as child 1. An empty path means
        // the object that carries the animator.
        Write(content.Path(), "Panel.json", R"({"kind": "prefab", "objects": [{"id": 1, "name": "Panel",
            "components": [{"type": "RectTransform", "fields": {"sizeDelta": {"x": 200, "y": 80}}},
                           {"type": "CanvasGroup"},
                           {"type": "Animator", "fields": {"controller": {"address": "PanelAnimator"}}},
                           {"type": "AnimationEventLog"}],
            "children": [{"id": 2, "name": "Icon", "components": [{"type": "Image"}]},
                         {"id": 3, "name": "Badge", "components": [{"type": "RectTransform"}]}]}]})");
        // A controller without clips of its own plays the clip an object's clip set names.
        Write(content.Path(), "PlainAnimator.json", R"({"kind": "data", "type": "AnimatorController", "name": "PlainAnimator", "fields": {
            "layers": [{"name": "Base Layer", "states": [{"name": "Show", "clip": "SlideIn", "loop": true}]}]}})");
        // Sign has no CanvasGroup and no children, so of SlideIn's channels only the anchored
        // position has something to act on here.
        Write(content.Path(), "Sign.json", R"({"kind": "prefab", "objects": [{"id": 1, "name": "Sign",
            "components": [{"type": "RectTransform"},
                           {"type": "AnimationClipSet", "fields": {"clips": [{"address": "SlideIn"}]}},
                           {"type": "Animator", "fields": {"controller": {"address": "PlainAnimator"}}}]}]})");
        // Comes after the files are written. A test that replaces the manifest has to make this
        // call again.
        AssetCatalogue::SetContentRoot(content.Path());
    }
    // Ten frames make one second, the length of SlideIn, so a frame count reads directly as tenths
    // of the clip.
    static void Frames(int count) { engine::Application::RunHeadless(count, 0.1f); }

    engine::test::TempFolder content;
};

// Follows one clip from trigger to end across four kinds of property: position, group alpha, image
// colour and active state.
TEST_F(AnimationClipTest, AControllersClipMovesAnObjectWithoutAModelThroughItsAnimator) {
    auto prefab = AssetCatalogue::LoadAssetNow<GameObject>("Panel");
    ASSERT_NE(prefab.Result(), nullptr);
    GameObject* panel = engine::Instantiate(prefab.Result());
    auto* animator = panel->GetComponent<Animator>();
    // The transform of a UI object is itself the RectTransform, so a cast is enough to reach the
    // anchored position.
    auto* rect = dynamic_cast<engine::RectTransform*>(panel->transform());
    auto* group = panel->GetComponent<engine::CanvasGroup>();
    auto* icon = panel->transform()->GetChild(0)->gameObject()->GetComponent<engine::Image>();
    GameObject* badge = panel->transform()->GetChild(1)->gameObject();
    auto* log = panel->GetComponent<AnimationEventLog>();
    ASSERT_TRUE(rect && group && icon && log && animator->HasController());

    // Idle names no clip. Had SlideIn's first keys been applied early, x would be -100 and alpha 0
    // instead of the 0 and 1 expected here.
    Frames(2);  // idle: nothing is touched
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);

    animator->SetTrigger("Show");
    // The frame that takes the transition does not advance the new state, so the five frames that
    // follow are exactly the first half second.
    Frames(1);  // entered at 0
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Show"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 1);  // the clip's length
    Frames(5);  // 0.5 s in
    // Half-way between the keys: x is -100 + 0.5 * 100 = -50, while y has 20 in both keys and
    // stays. Alpha and green are both half-way from 0 to 1. Badge has just reached its key at 0.5,
    // which switches it off.
    EXPECT_NEAR(rect->AnchoredPosition().x, -50, 1e-3);
    EXPECT_NEAR(rect->AnchoredPosition().y, 20, 1e-3);
    EXPECT_NEAR(group->Alpha(), 0.5f, 1e-3);
    EXPECT_NEAR(icon->color.g, 0.5f, 1e-3);
    EXPECT_FALSE(badge->ActiveSelf());
    EXPECT_TRUE(log->got.empty());

    // The clip is now 1.1 s in, past its last keys at 1. The state does not loop, so the values
    // stay put and the event at 1 is not sent again.
    Frames(6);  // past the end: the last keys hold, the event came once
    EXPECT_NEAR(rect->AnchoredPosition().x, 0, 1e-3);
    EXPECT_NEAR(group->Alpha(), 1, 1e-3);
    EXPECT_NEAR(icon->color.g, 1, 1e-3);
    EXPECT_EQ(log->got, std::vector<std::string>{"SlidIn"});
    AssetCatalogue::Release(prefab);
}

// PlainAnimator names SlideIn but lists no clips, so the clip has to come from the
// AnimationClipSet on the object.
TEST_F(AnimationClipTest, AClipSetNamesAuthoredClipsByAddressForAnyController) {
    auto prefab = AssetCatalogue::LoadAssetNow<GameObject>("Sign");
    ASSERT_NE(prefab.Result(), nullptr);
    GameObject* sign = engine::Instantiate(prefab.Result());
    auto* rect = dynamic_cast<engine::RectTransform*>(sign->transform());
    ASSERT_NE(rect, nullptr);
    // Show is the sole state and therefore current from the start. No frame goes into entering it,
    // and three frames give x = -100 + 0.3 * 100 = -70.
    Frames(3);  // 0.3 s into the looping clip
    EXPECT_NEAR(rect->AnchoredPosition().x, -70, 1e-3);
    // Ten more frames reach 1.3 s, which wraps to 0.3 and gives -70 again. Without the loop x
    // would rest at 0.
    Frames(10);  // once round
    EXPECT_NEAR(rect->AnchoredPosition().x, -70, 1e-3);
    AssetCatalogue::Release(prefab);
}

// Loads a clip with three flaws: a time without a value, a time that runs backwards and a property
// that does not exist. The clip must still load, with a warning.
TEST_F(AnimationClipTest, ClipDocumentsAreMendedAsTheyLoad) {
    // Replaces the manifest written by SetUp, so "Bad" is the one address left.
    Write(content.Path(), "manifest.json", R"({"assets": {"Bad": {"type": "data", "path": "Bad.json"}}})");
    Write(content.Path(), "Bad.json", R"({"kind": "data", "type": "AnimationClip", "name": "Bad", "fields": {
        "channels": [{"path": "", "property": "Scale", "times": [0, 0.5, 0.4, 0.8, 2], "values": [{"x": 1}, {"x": 2}, {"x": 9}, {"x": 3}]},
                     {"path": "", "property": "NoSuchProperty", "times": [0], "values": [{"x": 1}]}]}})");
    AssetCatalogue::SetContentRoot(content.Path());
    // Has to exist before the load, because the warnings are logged while the document is read.
    engine::LogCapture log;
    auto handle = AssetCatalogue::LoadAssetNow<AnimationClip>("Bad");
    AnimationClip* clip = handle.Result();
    ASSERT_NE(clip, nullptr);
    // Stops the test here if no channel survived, as the next line indexes the first one.
    ASSERT_FALSE(clip->channels.empty());
    const ClipChannel& c = clip->channels[0];
    // There are five times but four values, so the time 2 has no partner and goes. 0.4 comes after
    // 0.5 and goes together with its value 9.
    EXPECT_EQ(c.times, (std::vector<float>{0, 0.5f, 0.8f}));  // the extra time and the falling one left out
    // Reading 3 here shows that times and values were dropped in pairs. If only the time had gone,
    // this slot would hold 9.
    EXPECT_FLOAT_EQ(c.values[2].x, 3);
    // The length is the last time that was kept, not the 2 in the document.
    EXPECT_FLOAT_EQ(clip->Length(), 0.8f);
    EXPECT_TRUE(log.Contains("Animation clip Bad", engine::LogType::Warning));
    AssetCatalogue::Release(handle);
}

// Sample works on a bare channel, so this needs neither the fixture nor any documents.
TEST(AnimationClipSample, KeysInterpolateOrHoldByPropertyAndMode) {
    struct Case {
        ClipProperty property;
        ClipInterpolation interpolation;
        float time, expected;
    };
    // The keys fall from 1 at time 0 to 0 at time 1. Linear at 0.25 gives 1 - 0.25 = 0.75. At 0.75
    // a blend would give 0.25, so the 1 expected for Step and for Active shows that the first key
    // is held. Times outside the keys take the nearest key.
    const Case cases[] = {
        {ClipProperty::Alpha, ClipInterpolation::Linear, 0.25f, 0.75f},
        {ClipProperty::Alpha, ClipInterpolation::Step, 0.75f, 1},
        {ClipProperty::Active, ClipInterpolation::Linear, 0.75f, 1},  // the active state never blends
        {ClipProperty::Alpha, ClipInterpolation::Linear, -1, 1},      // before the first key
        {ClipProperty::Alpha, ClipInterpolation::Linear, 5, 0},       // after the last
    };
    for (const Case& k : cases) {
        ClipChannel c;
        c.property = k.property;
        c.interpolation = k.interpolation;
        c.times = {0, 1};
        c.values = {Vector4{1, 0, 0, 0}, Vector4{0, 0, 0, 0}};
        // Alpha and Active are single numbers kept in x. The property is printed as its number to
        // tell the cases apart when one fails.
        EXPECT_FLOAT_EQ(AnimationClip::Sample(c, k.time).x, k.expected) << static_cast<int>(k.property) << " at " << k.time;
    }
}

}  // namespace
}  // namespace assettest
