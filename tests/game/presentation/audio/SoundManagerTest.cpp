/*
 * Boots the game to its main menu, gives the sound manager short clips with telling names, and
 * checks by those names which source plays what. Most checks go through Plays, which stops the
 * sources, makes one call and lists what is playing, with no game time passing in between.
 * Cooldowns do run on game time and outlast StopAll, so the tests step the clock wherever an
 * earlier call could still hold a sound back. Distances are measured from the position of the
 * player's listener as SetUp found it.
 */
#include "../../core/boot/BootFixture.h"

#include "engine/assets/DataAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "presentation/audio/Sound.h"
#include "presentation/audio/SoundManager.h"
#include "presentation/audio/SoundSourcePooler.h"

#include <set>

namespace qv::test {
namespace {

// The game's sound manager with sounds of its own: clips named after what they are, so that a
// test can tell what plays where.
class SoundManagerTest : public BootTest {
protected:
    // The manager and the pool are fetched only after the main menu is reached, because the booted
    // game provides them. The size check has to come before index 1 is read, and an assertion that
    // fails here keeps the test body from running with null pointers.
    void SetUp() override {
        BootTest::SetUp();
        StartToMainMenu();
        manager = SoundManager::I();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(SoundSourcePooler::I(), nullptr);
        ASSERT_GE(manager->settings.audioListeners.size(), 2u) << "the player installed its listener";
        listener = manager->settings.audioListeners[1]->transform()->Position();
        // One unit from the listener, a squared distance of 1, so that sounds played here are not
        // lost to an earshot limit.
        near = engine::GameObject::Create("Near");
        near->transform()->SetPosition(listener + engine::Vector3{0, 0, 1});
    }

    // Builds a sound from one clip per name. Each clip has 2205 samples at 22050 Hz, which is 0.1
    // s: long enough to be still playing when Playing looks, since no time is stepped before that.
    static SoundData* Data(std::initializer_list<const char*> clips, float pitch = 1) {
        auto* data = engine::DataAsset::CreateInstance<SoundData>();
        // The error messages quote this name, and the test of invalid clip indexes looks for it in
        // the log.
        data->name = "TestSound";
        data->sourceData.pitch = pitch;
        for (const char* name : clips)
            data->clips.push_back(engine::AudioClip::FromSamples(name, 1, 22050, std::vector<float>(2205, 0.1f)));
        return data;
    }
    static engine::Ref<SoundData> Ref(SoundData* data) { return engine::Ref<SoundData>(data); }

    // Every source's playing clips, by name: the pool's, then the dedicated ones as "out:clip".
    std::vector<std::string> Playing() const {
        // The order of this list matters, because the tests compare it as a vector: first the pool
        // in slot order, then the dedicated sources in the order written below. A pool sound is
        // listed by its bare clip name, so "gib" and "gibs:gib" tell the two routes apart.
        std::vector<std::string> names;
        for (auto& ref : SoundSourcePooler::I()->SourcePool())
            if (MovingAudioSource* moving = ref.Get())
                for (const auto& clip : moving->Source()->PlayingClips()) names.push_back(clip->Name());
        const auto& s = manager->settings;
        for (auto [out, label] : {std::pair{s.buttonsOut.Get(), "buttons"}, {s.gibsOut.Get(), "gibs"},
                                  {s.counterOut.Get(), "counter"}, {s.counter2Out.Get(), "counter2"},
                                  {s.pawnOut.Get(), "pawn"}})
            for (const auto& clip : out->PlayingClips()) names.push_back(std::string(label) + ":" + clip->Name());
        return names;
    }
    // Silences everything and answers what `play` starts.
    std::vector<std::string> Plays(const std::function<void()>& play) {
        // Without this stop, a clip left over from the check before would be listed as if this
        // call had started it.
        StopAll();
        play();
        return Playing();
    }
    // Stops the sources only. Cooldowns started by earlier calls keep running, which is why a call
    // repeated at the same moment can still come out silent.
    void StopAll() const {
        for (auto& ref : SoundSourcePooler::I()->SourcePool()) ref->Source()->Stop();
        const auto& s = manager->settings;
        for (auto* out : {s.buttonsOut.Get(), s.gibsOut.Get(), s.counterOut.Get(), s.counter2Out.Get(), s.pawnOut.Get()})
            out->Stop();
    }
    // Takes the squared distance, the form in which the earshot limits are compared, and places a
    // new object along x: At(36.5f) stands about 6.04 units away, just outside a limit of 36,
    // which is 6 units.
    engine::GameObject* At(float sqrDistance) const {
        engine::GameObject* object = engine::GameObject::Create("Target");
        object->transform()->SetPosition(listener + engine::Vector3{std::sqrt(sqrDistance), 0, 0});
        return object;
    }

    using Names = std::vector<std::string>;
    SoundManager* manager = nullptr;
    // A copy taken in SetUp; it does not follow the listener if that moves later.
    engine::Vector3 listener;
    engine::GameObject* near = nullptr;
};

}  // namespace

// Fills the pool with one playing sound per slot, then shows that a further request returns null
// and that the manager takes this without playing or logging anything.
TEST_F(SoundManagerTest, ABusyPoolDropsTheSoundSilently) {
    manager->sounds.quickTech = Ref(Data({"tech"}));
    SoundData* filler = Data({"filler"});
    StopAll();
    // No time is stepped in this loop, so no filler ends and frees its slot before the last one is
    // taken.
    for (std::size_t i = 0; i < SoundSourcePooler::I()->SourcePool().size(); ++i)
        ASSERT_NE(Sound::PlaySound(filler, near, false), nullptr);
    EXPECT_EQ(Sound::PlaySound(filler, near, false), nullptr);
    // Opened only now, so that the log holds nothing but what QuickTech itself writes.
    engine::LogCapture log;
    manager->QuickTech();
    const Names playing = Playing();
    EXPECT_EQ(std::count(playing.begin(), playing.end(), "tech"), 0);
    EXPECT_TRUE(log.Entries().empty());
    StepSeconds(0.2f);
    EXPECT_EQ(Plays([&] { manager->QuickTech(); }), Names{"tech"}) << "a source that ended is free again";
}

// An index past the end is handled in two ways: the button and page sounds fall back to the first
// clip, while the ship's departure plays nothing and logs an error.
TEST_F(SoundManagerTest, ClipIndexesPastTheEndFallBackOrPlayNothing) {
    manager->sounds.buttons = Ref(Data({"b0", "b1", "b2"}));
    manager->sounds.inventoryPage = Ref(Data({"p0", "p1", "p2", "p3"}));
    manager->sounds.shipDepart = Ref(Data({"s0", "s1"}));
    manager->settings.debugSoundSystem = true;
    // With three button clips, Settings falls back to b0, while Select still gets b2, the last
    // one.
    EXPECT_EQ(Plays([&] { manager->ButtonClick(SoundManager::ButtonType::Settings); }), Names{"buttons:b0"});
    EXPECT_EQ(Plays([&] { manager->ButtonClick(SoundManager::ButtonType::Select); }), Names{"buttons:b2"});
    // Four clips make 3 the last valid index, so page 7 falls back to p0 and page 3 plays p3.
    EXPECT_EQ(Plays([&] { manager->BackpackPage(7); }), Names{"p0"});
    EXPECT_EQ(Plays([&] { manager->BackpackPage(3); }), Names{"p3"});
    EXPECT_EQ(Plays([&] { manager->ShipDepart(near, 1); }), Names{"s1"});
    engine::LogCapture log;
    // Two clips make 1 the last valid index. There is no fallback for 7 here, so the list stays
    // empty and the error names the sound.
    EXPECT_EQ(Plays([&] { manager->ShipDepart(near, 7); }), Names{});
    EXPECT_TRUE(log.Contains("TestSound tried to play a clip with an invalid index", engine::LogType::Error));
    // The cast gives the null its pointer type. With no data to name, the message names the object
    // that was to play the sound.
    EXPECT_EQ(Plays([&] { Sound::PlaySound(static_cast<SoundData*>(nullptr), near, false); }), Names{});
    EXPECT_TRUE(log.Contains("Near has no SoundData assigned", engine::LogType::Error));
}

// The amount chooses between a type's single and stack sounds, 3 being still single and 4 already
// a stack. A type without a set takes the common sound.
TEST_F(SoundManagerTest, GibsPlayTheirTypesSoundOrTheStackOnceTheirCooldownIsOver) {
    auto* wood = engine::DataAsset::CreateInstance<ResourceSound>();
    wood->gibSound = Ref(Data({"woodGib"}));
    wood->gibStackSound = Ref(Data({"woodStack"}));
    manager->resourceSounds.wood = engine::Ref<ResourceSound>(wood);
    // Bone takes its sounds from the rock set, so emptying this one leaves Bone without any and
    // leads to the common gib below.
    manager->resourceSounds.rock = {};
    manager->sounds.collectGib = Ref(Data({"gib"}));
    manager->cooldowns.gibCollected = CooldownTimer(0.5f);
    // One second outlasts the 0.5 s cooldown just set, so the first drop is not held back.
    StepSeconds(1);
    // This call and the next two happen at the same game time. The stack sound still plays right
    // after the single one, but another single drop is dropped.
    EXPECT_EQ(Plays([&] { manager->GibDrop(ResourceType::Wood, 3); }), Names{"gibs:woodGib"});
    EXPECT_EQ(Plays([&] { manager->GibDrop(ResourceType::Wood, 4); }), Names{"gibs:woodStack"});
    EXPECT_EQ(Plays([&] { manager->GibDrop(ResourceType::Wood, 1); }), Names{}) << "within the gib cooldown";
    StepSeconds(0.6f);
    EXPECT_EQ(Plays([&] { manager->GibDrop(ResourceType::Bone, 1); }), Names{"gibs:gib"}) << "no set: the common gib";
}

// Several types share a set, so only the sets that should be picked are filled: Ruby breaks with
// the sulphur sounds, Bone with the rock sounds, and the rope bridge uses the bridge set.
TEST_F(SoundManagerTest, EventsPickTheirSetsByType) {
    auto resource = [&](const char* name) {
        auto* set = engine::DataAsset::CreateInstance<ResourceSound>();
        set->breakSound = Ref(Data({name}));
        // The last break gets a pitch of 0.7 where the ordinary break has 1, so the pitch read
        // back below shows which data was applied.
        set->lastBreakSound = Ref(Data({(std::string(name) + "Last").c_str()}, 0.7f));
        return engine::Ref<ResourceSound>(set);
    };
    manager->resourceSounds.sulphur = resource("sulphur");
    manager->resourceSounds.rock = resource("rock");
    auto* bridge = engine::DataAsset::CreateInstance<SoundDataSet>();
    bridge->actionSound = Ref(Data({"bridgeAction"}));
    manager->constructionSounds.bridge = engine::Ref<SoundDataSet>(bridge);
    manager->sounds.refineryPop = Ref(Data({"refineryPop"}));
    manager->sounds.popDefault = Ref(Data({"popDefault"}));
    manager->sounds.adPop = Ref(Data({"adPop"}));
    manager->sounds.hide = Ref(Data({"hide"}));

    EXPECT_EQ(Plays([&] { manager->BreakResource(ResourceType::Ruby, false); }), Names{"sulphur"});
    EXPECT_EQ(Plays([&] { manager->BreakResource(ResourceType::Bone, true); }), Names{"rockLast"});
    // Reads the source that the call above left playing, so it must come before the next Plays,
    // which would stop it. Were nothing playing, pitch would stay 0 and the check would fail.
    float pitch = 0;
    for (auto& ref : SoundSourcePooler::I()->SourcePool())
        if (ref->Source()->IsPlaying()) pitch = ref->Source()->pitch;
    EXPECT_FLOAT_EQ(pitch, 0.7f) << "the last hit plays at its authored pitch";
    EXPECT_EQ(Plays([&] { manager->ConstructionAction(SoundManager::ConstructionSoundType::RopeBridge, near); }),
              Names{"bridgeAction"});
    struct Case {
        RefineryType type;
        bool notMax, open;
        const char* plays;
    };
    // An open pop-up plays the hide sound even when notMax is set. Otherwise a false notMax gives
    // adPop, and only then does the type count: Sword has a sound of its own, Wood takes the
    // default.
    for (const Case c : {Case{RefineryType::Sword, true, false, "refineryPop"}, Case{RefineryType::Sword, false, false, "adPop"},
                         Case{RefineryType::Wood, true, false, "popDefault"}, Case{RefineryType::Axe, true, true, "hide"}})
        EXPECT_EQ(Plays([&] { manager->RefineryPopUp(c.type, c.notMax, c.open); }), Names{c.plays}) << static_cast<int>(c.type);
    EXPECT_EQ(Plays([&] { manager->ConstructionCompleted(SoundManager::ConstructionSoundType::Bridge, near); }), Names{})
        << "the main menu is open";
}

// Checks the three things that can silence a sound of the world: the pawn's type, the distance to
// the listener and a cooldown.
TEST_F(SoundManagerTest, EarshotAndCooldownsGateTheWorldsSounds) {
    manager->sounds.swingTool = Ref(Data({"swing"}));
    manager->characterSounds.krakenAttack = Ref(Data({"slam"}));
    manager->characterSounds.krakenHitGround = Ref(Data({"ground"}));
    manager->characterSounds.krakenScream = Ref(Data({"scream"}));
    StepSeconds(3);
    // A squared distance of 35 is inside the limit of 36, as the next line shows for Enemy, so
    // here it is the pawn type that makes the difference.
    EXPECT_EQ(Plays([&] { manager->SwingTool(At(35), PawnType::EnemyLarge); }), Names{});
    EXPECT_EQ(Plays([&] { manager->SwingTool(At(35), PawnType::Enemy); }), Names{"pawn:swing"});
    EXPECT_EQ(Plays([&] { manager->SwingTool(At(36.5f), PawnType::Enemy); }), Names{}) << "strictly within 36";
    // The three calls share one Plays so that no time passes between them: the slam starts the
    // shared cooldown and the ground impact falls into it.
    EXPECT_EQ(Plays([&] {
                  manager->KrakenSlamAttack(near, true);
                  manager->GroundImpact(near);
                  manager->KrakenScream(near);
              }),
              (Names{"slam", "scream"}))
        << "the slam and the ground impact share one cooldown; the scream has its own";
    // The limit is a squared distance. At(5) is about 2.24 units away, which would be within 4
    // units, but its square, 5, is beyond 4.
    manager->cooldowns.krakenDistance = 4;
    // The scream above started its cooldown, so checking at once could not tell a cooldown from a
    // sound out of earshot.
    StepSeconds(3);
    EXPECT_EQ(Plays([&] { manager->KrakenScream(At(5)); }), Names{});
}

// Thirty plays give each clip many chances to be picked, and the set ignores order and repeats.
// Plays empties the pool each round, so no pick is lost to a busy source.
TEST_F(SoundManagerTest, ASoundOfThreeClipsPlaysEachOfThem) {
    SoundData* three = Data({"a", "b", "c"});
    std::set<std::string> heard;
    for (int i = 0; i < 30; ++i)
        for (const auto& name : Plays([&] { Sound::PlaySound(three, near, false); })) heard.insert(name);
    EXPECT_EQ(heard, (std::set<std::string>{"a", "b", "c"}));

    // Starts the picking afresh, so the plays above have no part in the check. One clip is taken
    // before the loop to give the first comparison a predecessor.
    three->ResetClipList();
    auto previous = three->GetClip();
    for (int i = 0; i < 20; ++i) {
        auto next = three->GetClip();
        EXPECT_NE(next, previous) << "the no-repeat pick never plays the same clip twice in a row";
        previous = next;
    }
}

// Each listener configuration enables one of the two listeners and disables the other: index 0 is
// the system's, index 1 the player's.
TEST_F(SoundManagerTest, TheListenersAndTheSettingsVolumesDriveTheMixer) {
    auto& listeners = manager->settings.audioListeners;
    manager->AudioListener(SoundManager::ListenerConfiguration::System);
    EXPECT_TRUE(listeners[0]->Enabled());
    EXPECT_FALSE(listeners[1]->Enabled());
    manager->AudioListener(SoundManager::ListenerConfiguration::Player);
    EXPECT_FALSE(listeners[0]->Enabled());
    EXPECT_TRUE(listeners[1]->Enabled());

    engine::AudioMixer& mixer = *manager->settings.masterMix;
    float level = 0;
    manager->settings.AdjustSoundVolume(-12);
    // The same variable receives each reading, so the calls are asserted: if reading UIVolume
    // failed, the -12 left from SoundsVolume would pass for it.
    ASSERT_TRUE(mixer.GetFloat("SoundsVolume", level));
    EXPECT_EQ(level, -12);
    ASSERT_TRUE(mixer.GetFloat("UIVolume", level));
    EXPECT_EQ(level, -12);
    // Switching the music off writes -80 to the mixer, the level at which a channel is silent.
    manager->settings.ToggleMusicVolume(false);
    ASSERT_TRUE(mixer.GetFloat("MusicVolume", level));
    EXPECT_EQ(level, -80);
    // The button source feeds the UI group, whose volume was just seen to move with the sound
    // setting; this is how clicks follow that setting.
    EXPECT_EQ(manager->settings.buttonsOut->outputAudioMixerGroup, mixer.FindGroup("UI"));
}

}  // namespace qv::test
