// The animator as the game's routines see it: waiting for a state, reading the fraction of its
// loop, an event once per loop, and a one-time action when a state reaches a normalised time.

#include "AnimationFixture.h"

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <cmath>

using engine::Animator;
using engine::Ref;
using engine::Routine;

namespace animtest {
namespace {

constexpr float DT = 0.125f;

class Refinery : public engine::Behaviour {
public:
    Animator* animator = nullptr;
    int queued = 0;
    int refined = 0;
    std::vector<float> progress;
    bool refining = false;

    void OnRefined(const std::string& name) {
        if (name == "Refined" && queued > 0) {
            --queued;
            ++refined;
        }
    }

    static Routine Refine(Refinery* self) {
        self->refining = true;
        self->animator->SetBool("Working", true);
        Animator* a = self->animator;
        co_await engine::WaitUntil{[a] { return a->GetCurrentAnimatorStateInfo(0).IsName("Refine"); }};
        while (self->queued > 0) {
            const float t = self->animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
            self->progress.push_back(t - std::floor(t));
            co_await engine::NextFrame{};
        }
        self->animator->SetBool("Working", false);
        self->refining = false;
    }
};

// A pending state event: runs `action` once when `state` on layer 0 reaches `time`.
Routine StateEvent(Ref<Animator> animator, std::string state, float time, int* calls) {
    while (animator && !animator->GetCurrentAnimatorStateInfo(0).IsName(state)) co_await engine::NextFrame{};
    while (animator) {
        const auto info = animator->GetCurrentAnimatorStateInfo(0);
        if (info.IsName(state) && info.normalizedTime >= time) break;
        co_await engine::NextFrame{};
    }
    if (animator) ++*calls;
}

class AnimatorRoutineTest : public AnimationTest {};

TEST_F(AnimatorRoutineTest, RefiningLoopsDeliverOncePerLoop) {
    auto controller = Load(R"({"parameters": [{"name": "Working", "type": "Bool"}],
      "layers": [{"name": "Base Layer", "states": [
        {"name": "Idle", "transitions": [{"destination": "Refine", "conditions": [{"mode": "If", "parameter": "Working"}]}]},
        {"name": "Refine", "clip": "refine", "length": 1, "loop": true,
         "events": [{"time": 1, "functionName": "Refined", "stringParameter": "Refined"}],
         "transitions": [{"destination": "Idle", "conditions": [{"mode": "IfNot", "parameter": "Working"}]}]}]}]})");
    engine::AnimationEventRegistry::Register<Refinery>("Refined", &Refinery::OnRefined);
    engine::GameObject* go = engine::GameObject::Create("Refinery");
    auto* animator = go->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(controller.get());
    auto* refinery = go->AddComponent<Refinery>();
    refinery->animator = animator;
    refinery->queued = 3;
    refinery->StartCoroutine(Refinery::Refine(refinery));

    Frame(DT, 40);  // 5 s: three one-second loops, then the routine ends and the animator idles
    EXPECT_EQ(refinery->refined, 3);
    EXPECT_FALSE(refinery->refining);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    ASSERT_GE(refinery->progress.size(), 16u);
    // The fraction of the loop runs 0 .. 0.875 and starts again.
    EXPECT_EQ(std::vector<float>(refinery->progress.begin(), refinery->progress.begin() + 9),
              (std::vector<float>{0, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 0}));
    engine::AnimationEventRegistry::Unregister(typeid(Refinery));
}

TEST_F(AnimatorRoutineTest, AStateEventWaitsForItsStateAndTime) {
    auto controller = Load(REFINERY);
    Rig rig = MakeRig(controller.get());
    int calls = 0;
    int early = 0;
    rig.log->StartCoroutine(StateEvent(rig.animator, "Hit", 0.5f, &calls));
    rig.log->StartCoroutine(StateEvent(rig.animator, "Idle", 0, &early));
    EXPECT_EQ(early, 1);  // already in the state and past the time: at once, inside the start
    Frame(DT, 4);
    EXPECT_EQ(calls, 0);
    rig.animator->SetTrigger("Hit");
    Frame(DT);  // enters Hit after the routines have looked
    EXPECT_EQ(calls, 0);
    Frame(DT, 2);  // 0.5 of the 0.5 s clip: seen in the next frame's check
    EXPECT_EQ(calls, 0);
    Frame(DT);
    EXPECT_EQ(calls, 1);
    Frame(DT, 20);
    EXPECT_EQ(calls, 1);  // once
}

}  // namespace
}  // namespace animtest
