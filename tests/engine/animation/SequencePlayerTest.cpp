/*
 * Checks that a SequencePlayer moves animators through the states its sequence's clips name as
 * frames pass. The fixture parses one controller and one sequence afresh for each test; the tests
 * then build a rig and a director, bind a track to an animator, step time with Frame and read the
 * animator's current state. Steps are 0.25 s, which binary floating point holds exactly, so summed
 * times can be compared without drift. Both assets belong to the fixture and are handed on as raw
 * pointers.
 */
#include "AnimationFixture.h"

#include "engine/animation/Sequence.h"
#include "engine/animation/SequencePlayer.h"
#include "engine/core/Debug.h"

using engine::Animator;
using engine::GameObject;
using engine::Sequence;
using engine::SequencePlayer;
using engine::SequencePlayState;
using engine::SequenceWrapMode;

namespace animtest {
namespace {

// Idle is the state an animator rests in until a clip plays another, so finding it later means
// nothing drove that animator.
constexpr std::string_view ACTORS = R"({"layers": [{"name": "L", "states": [
    {"name": "Idle", "clip": "idle", "length": 1, "loop": true},
    {"name": "Wave", "clip": "wave", "length": 1, "loop": true},
    {"name": "Bow", "clip": "bow", "length": 1}]}]})";

// Output tracks are numbered in document order: 0 is Camera, 1 is the Player track with clips, 2
// is an empty track of the same name that shows which duplicate a lookup picks.
constexpr std::string_view INTRO = R"({"duration": 2,
    "tracks": [{"name": "Camera"},
               {"name": "Player", "clips": [{"start": 0, "duration": 0.5, "state": "Wave"},
                                            {"start": 1, "duration": 0.5, "state": "Bow"}]},
               {"name": "Player"}]})";

class SequencePlayerTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        actors = Load(ACTORS);
        intro = Sequence::FromJson(INTRO);
        // A fatal failure here keeps the test body from running, so no test meets a null sequence.
        ASSERT_TRUE(intro);
    }

    // Binds the first output track named `trackName`, as a scene's binding component does.
    static bool Bind(SequencePlayer& player, std::string_view trackName, Animator* animator) {
        const Sequence* asset = player.PlayableAsset();
        // The null check sits in the loop condition, so a player without an asset falls through to
        // false like one with no matching track.
        for (int i = 0; asset && i < asset->OutputTrackCount(); ++i) {
            const engine::SequenceTrack* track = asset->GetOutputTrack(i);
            if (track->name == trackName) {
                player.SetGenericBinding(track, animator);
                return true;
            }
        }
        return false;
    }

    // The object stays inactive while the component is added and set up. Activating it last lets
    // play on awake see both the flag and the asset.
    SequencePlayer* MakePlayer(bool playOnAwake = true) {
        GameObject* go = GameObject::Create("Director");
        go->SetActive(false);
        auto* player = go->AddComponent<SequencePlayer>();
        player->playOnAwake = playOnAwake;
        player->SetPlayableAsset(intro.get());
        go->SetActive(true);
        return player;
    }

    static bool Playing(const Animator* a, const char* state) { return a->GetCurrentAnimatorStateInfo(0).IsName(state); }

    std::unique_ptr<engine::AnimatorController> actors;
    std::unique_ptr<Sequence> intro;
};

TEST_F(SequencePlayerTest, BindsTracksByNameAndDrivesTheAnimator) {
    EXPECT_DOUBLE_EQ(intro->Duration(), 2);
    Rig player = MakeRig(actors.get(), "Player");
    Rig bystander = MakeRig(actors.get(), "Bystander");
    // Playing starts here, before any track is bound. The binding made next still counts, because
    // the clip at 0 reaches the animator in the first frame.
    SequencePlayer* director = MakePlayer();
    ASSERT_EQ(director->State(), SequencePlayState::Playing);  // played on awake
    ASSERT_TRUE(Bind(*director, "Player", player.animator));
    EXPECT_FALSE(Bind(*director, "Nobody", bystander.animator));  // no such track: nothing bound
    EXPECT_EQ(director->GetGenericBinding(intro->GetOutputTrack(1)), player.animator);
    EXPECT_EQ(director->GetGenericBinding(intro->GetOutputTrack(2)), nullptr);  // only the first of that name

    Frame(0.25f);  // the clip at 0 starts
    EXPECT_TRUE(Playing(player.animator, "Wave"));
    EXPECT_TRUE(Playing(bystander.animator, "Idle"));
    Frame(0.25f, 3);  // up to 1: the second clip
    EXPECT_TRUE(Playing(player.animator, "Bow"));
    EXPECT_DOUBLE_EQ(director->Time(), 1);
    EXPECT_TRUE(Playing(bystander.animator, "Idle"));
}

TEST_F(SequencePlayerTest, WrapModes) {
    Rig actor = MakeRig(actors.get(), "Actor");
    struct Case {
        SequenceWrapMode mode;
        SequencePlayState state;
        double time;
        int stops;
    };
    // Ten steps of 0.25 s overrun the 2 s sequence by 0.5. None stops once and rewinds to 0, Hold
    // stays at 2 and still counts as playing, Loop wraps to 2.5 - 2 = 0.5.
    const Case cases[] = {
        {SequenceWrapMode::None, SequencePlayState::Paused, 0, 1},
        {SequenceWrapMode::Hold, SequencePlayState::Playing, 2, 0},
        {SequenceWrapMode::Loop, SequencePlayState::Playing, 0.5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        SequencePlayer* director = MakePlayer(false);
        director->extrapolationMode = c.mode;
        ASSERT_TRUE(Bind(*director, "Player", actor.animator));
        int stops = 0;
        // The callback writes to stops, which is declared first and so outlives the subscription.
        engine::Subscription sub = director->stopped.Subscribe([&](SequencePlayer*) { ++stops; });
        director->Play();
        Frame(0.25f, 10);  // 2.5 s of a 2 s sequence
        EXPECT_EQ(director->State(), c.state);
        EXPECT_DOUBLE_EQ(director->Time(), c.time);
        EXPECT_EQ(stops, c.stops);
        // Looping starts the first clip again.
        EXPECT_TRUE(Playing(actor.animator, c.mode == SequenceWrapMode::Loop ? "Wave" : "Bow"));
        // Hold and Loop leave the director playing, so it has to go before the next case binds the
        // same actor to a new one.
        engine::Object::DestroyImmediate(director->gameObject());
    }
}

TEST_F(SequencePlayerTest, PauseKeepsTimeAndStopRewinds) {
    Rig actor = MakeRig(actors.get(), "Actor");
    SequencePlayer* director = MakePlayer();
    ASSERT_TRUE(Bind(*director, "Player", actor.animator));
    Frame(0.25f, 2);
    director->Pause();
    // One second passes while paused, yet time stays at 0.5. After resuming, two steps reach 1,
    // where Bow starts.
    Frame(0.25f, 4);
    EXPECT_DOUBLE_EQ(director->Time(), 0.5);
    director->Resume();
    Frame(0.25f, 2);
    EXPECT_TRUE(Playing(actor.animator, "Bow"));
    director->Stop();
    EXPECT_DOUBLE_EQ(director->Time(), 0);
    // Stopping leaves the animator as it was, so it is put in Idle by hand; Wave can then come
    // only from the replayed sequence.
    actor.animator->Play("Idle");
    director->Play();
    Frame(0.25f);
    EXPECT_TRUE(Playing(actor.animator, "Wave"));  // the clip at the start fires again

    // A destroyed animator leaves its track unbound.
    engine::Object::DestroyImmediate(actor.go);
    EXPECT_EQ(director->GetGenericBinding(intro->GetOutputTrack(1)), nullptr);
    // Two more seconds carry the player past the clip at 1 and the sequence's end with nothing
    // bound.
    Frame(0.25f, 8);
}

TEST_F(SequencePlayerTest, ATrackOfAnotherSequenceIsRefused) {
    Rig actor = MakeRig(actors.get(), "Actor");
    SequencePlayer* director = MakePlayer();
    // Parsed from the same text, this sequence has equal names and indices but its own track
    // objects, so a binding is judged by the track's identity.
    auto other = Sequence::FromJson(INTRO);
    engine::LogCapture capture;
    director->SetGenericBinding(other->GetOutputTrack(1), actor.animator);
    EXPECT_TRUE(capture.Contains("not an output track", engine::LogType::Warning));
    EXPECT_EQ(director->GetGenericBinding(intro->GetOutputTrack(1)), nullptr);
    // Three tracks end at index 2; the index just past them gives null.
    EXPECT_EQ(intro->GetOutputTrack(3), nullptr);
}

}  // namespace
}  // namespace animtest
