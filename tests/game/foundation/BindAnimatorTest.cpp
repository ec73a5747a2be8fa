/*
 * Checks that an animator is attached to a sequence's track by the track's name, and that the
 * sequence then drives it. A binder finds the track in the director's sequence and leaves the
 * binding on the director, where Bound reads it back by track index. It binds when Bind is called,
 * or by itself in its first frame, choosing between the authored animator and the player's.
 * Binders in one test share the director, so a binding stays until it is replaced or cleared.
 */
#include "foundation/BindAnimator.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Sequence.h"
#include "engine/animation/SequencePlayer.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

using engine::Animator;
using engine::GameObject;
using engine::Sequence;
using engine::SequencePlayer;

namespace {

constexpr std::string_view ACTORS = R"({"layers": [{"name": "L", "states": [
    {"name": "Idle", "clip": "idle", "length": 1, "loop": true},
    {"name": "Wave", "clip": "wave", "length": 1, "loop": true}]}]})";

// Two tracks are called Player, so binding the first can be told from binding the last or both.
// The first, at index 1, is the one with a clip.
constexpr std::string_view INTRO = R"({"duration": 2,
    "tracks": [{"name": "Camera"},
               {"name": "Player", "clips": [{"start": 0.5, "duration": 1, "state": "Wave"}]},
               {"name": "Player"}]})";

// Stands in for the level's player skin.
class BindAnimatorWithPlayer : public BindAnimator {
public:
    engine::Ref<Animator> player;

protected:
    // Gives null while no player is set, which the start test uses for a level without one.
    Animator* FindPlayerAnimator() const override { return player.Get(); }
};

class BindAnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::Shutdown();
        actors = engine::AnimatorController::FromJson(ACTORS);
        intro = Sequence::FromJson(INTRO);
        ASSERT_TRUE(actors && intro);
        GameObject* go = GameObject::Create("Director");
        director = go->AddComponent<SequencePlayer>();
        director->SetPlayableAsset(intro.get());
        player = Actor("Player");
        authored = Actor("Authored");
    }
    void TearDown() override { engine::Application::Shutdown(); }

    Animator* Actor(const char* name) {
        auto* a = GameObject::Create(name)->AddComponent<Animator>();
        a->SetRuntimeAnimatorController(actors.get());
        return a;
    }
    Animator* Bound(int track) const { return director->GetGenericBinding(intro->GetOutputTrack(track)); }

    std::unique_ptr<engine::AnimatorController> actors;
    std::unique_ptr<Sequence> intro;
    SequencePlayer* director = nullptr;
    Animator* player = nullptr;
    Animator* authored = nullptr;
};

TEST_F(BindAnimatorTest, BindsTheFirstTrackOfThatNameOnly) {
    // Covers the three Bind calls below, so neither an unknown track nor a null director may log a
    // message.
    engine::LogCapture capture;
    auto* binder = GameObject::Create("Binder")->AddComponent<BindAnimator>();
    binder->Bind(director, "Player", authored);
    EXPECT_EQ(Bound(0), nullptr);
    EXPECT_EQ(Bound(1), authored);
    EXPECT_EQ(Bound(2), nullptr);
    binder->Bind(director, "Nobody", player);  // no such track: nothing bound, no error
    binder->Bind(nullptr, "Player", player);
    EXPECT_EQ(Bound(1), authored);
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(BindAnimatorTest, StartBindsThePlayerOrTheAuthoredAnimator) {
    enum class Expect { Authored, Player, Nothing };
    struct Case {
        bool bindingPlayer;
        bool playerPresent;
        Expect bound;
    };
    const Case cases[] = {
        {false, true, Expect::Authored},
        {true, true, Expect::Player},
        {true, false, Expect::Nothing},  // no player yet: the track is left unbound
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::Message() << test.bindingPlayer << test.playerPresent);
        // The cases share the director, so the previous binding has to go; otherwise the third
        // case would find the player still bound.
        director->ClearGenericBinding(intro->GetOutputTrack(1));
        GameObject* go = GameObject::Create("Binder");
        // Kept inactive until the fields are filled in, so the binder starts with its full setup.
        go->SetActive(false);
        auto* binder = go->AddComponent<BindAnimatorWithPlayer>();
        binder->bindingPlayer = test.bindingPlayer;
        binder->playableDirector = director;
        binder->trackName = "Player";
        // Set in all three cases, so the third shows that a missing player does not fall back on
        // the authored animator.
        binder->animator = authored;
        if (test.playerPresent) binder->player = player;
        go->SetActive(true);
        EXPECT_EQ(Bound(1), nullptr);  // binds when the object starts, before its first frame
        engine::Application::RunHeadless(1, 0.25f);
        EXPECT_EQ(Bound(1), test.bound == Expect::Authored ? authored : test.bound == Expect::Player ? player : nullptr);
    }
}

TEST_F(BindAnimatorTest, TheSequenceThenDrivesTheBoundAnimator) {
    auto* binder = GameObject::Create("Binder")->AddComponent<BindAnimatorWithPlayer>();
    binder->bindingPlayer = true;
    binder->playableDirector = director;
    binder->trackName = "Player";
    binder->player = player;
    director->Play();
    // The binder starts within this frame, which is early enough: at 0.25 s the sequence is still
    // short of the clip at 0.5 s, so the player stays in Idle.
    engine::Application::RunHeadless(1, 0.25f);
    EXPECT_TRUE(player->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    engine::Application::RunHeadless(2, 0.25f);  // the clip at 0.5 s
    EXPECT_TRUE(player->GetCurrentAnimatorStateInfo(0).IsName("Wave"));
    // Bound to no track, the authored animator must not follow the sequence.
    EXPECT_TRUE(authored->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

}  // namespace
