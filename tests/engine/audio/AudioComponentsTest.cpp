/*
 * Runs audio sources and listeners as components on game objects, with the game loop driven
 * headless on a virtual clock. The fixture owns an audio system that the components find by
 * themselves; no test hands it to them. Fields set on a component reach that system as frames run,
 * and the results are read back as playing states, sound counts or mixed samples. The last test
 * puts a second system beside the fixture's to see which one a source uses.
 */
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr int RATE = 48000;

// A flat mono signal: whichever frame is looked at, the mixed level shows the gain alone. 0.5 s
// makes 24000 samples.
std::shared_ptr<const AudioClip> Constant(float value, double seconds) {
    return AudioClip::FromSamples("constant", 1, RATE, std::vector<float>(static_cast<std::size_t>(seconds * RATE), value));
}

class AudioComponentsTest : public ::testing::Test {
protected:
    void SetUp() override { Application::Shutdown(); }
    // Runs while the audio member still exists, since the fixture is destroyed only after
    // TearDown. Components that go away here can still reach their system.
    void TearDown() override { Application::Shutdown(); }

    // Frames of 20 ms on the virtual clock; the loop updates the audio system after LateUpdate.
    static void Frames(int count) { Application::RunHeadless(count, 0.02f); }
    // Renders 32 stereo frames and returns the last right sample, where a ramp from the previous
    // gains has ended. It runs no frame of the game loop, so changed fields need a call to Frames
    // first.
    float LastMixed() {
        std::vector<float> out(64);
        audio.Render(out);
        return out.back();
    }

    AudioSystem audio;
};

}  // namespace

TEST_F(AudioComponentsTest, AOneShotKeepsAPooledSourceBusyInRealTimeEvenWithTheGameStopped) {
    GameObject* go = GameObject::Create("Pooled");
    auto* source = go->AddComponent<AudioSource>();
    source->pitch = 2;
    Time::SetTimeScale(0);  // the game stands still; sound does not
    Frames(1);
    source->PlayOneShot(Constant(0.1f, 0.5));  // 0.25 s at double speed
    EXPECT_TRUE(source->IsPlaying());
    Frames(12);  // 0.24 s
    EXPECT_TRUE(source->IsPlaying());
    // The 13th frame brings the time to 0.26 s, past the 0.25 s that the sound lasts.
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(audio.SoundCount(), 0) << "the loop's audio update ended it";

    source->clip = Constant(0.1f, 0.1);
    source->loop = true;
    source->Play();
    // 0.4 s is four times the clip's length, so only looping can keep it playing.
    Frames(20);
    EXPECT_TRUE(source->IsPlaying());
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioComponentsTest, DisabledSourcesDoNotPlayAndDisablingOrDestroyingStops) {
    GameObject* go = GameObject::Create("Source");
    auto* source = go->AddComponent<AudioSource>();
    source->clip = Constant(0.1f, 5);
    LogCapture log;
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(log.Contains("PlayOneShot was called with a null AudioClip.", LogType::Error));
    source->SetEnabled(false);
    source->Play();
    EXPECT_TRUE(log.Contains("Can not play a disabled audio source", LogType::Warning));
    EXPECT_FALSE(source->IsPlaying());

    source->SetEnabled(true);
    source->Play();
    source->PlayOneShot(Constant(0.1f, 5));
    // The main clip and the one-shot count as separate sounds, and deactivating the object has to
    // end both.
    EXPECT_EQ(audio.SoundCount(), 2);
    go->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(audio.SoundCount(), 0);

    go->SetActive(true);
    source->Play();
    // The source is gone after this, so only the system can be asked whether the sound ended.
    Object::DestroyImmediate(go);
    EXPECT_EQ(audio.SoundCount(), 0);
}

TEST_F(AudioComponentsTest, SourceFieldsAndPositionsReachTheMixEveryFrame) {
    GameObject* ear = GameObject::Create("Ear");
    ear->AddComponent<AudioListener>();
    GameObject* go = GameObject::Create("Source");
    auto* source = go->AddComponent<AudioSource>();
    source->loop = true;
    source->clip = Constant(0.5f, 1);
    source->spatialBlend = 1;
    source->rolloffMode = AudioRolloffMode::Linear;
    source->minDistance = 0;
    source->maxDistance = 10;
    source->Play();
    // Source and listener both stand at the origin, so the clip's 0.5 comes through in full.
    EXPECT_NEAR(LastMixed(), 0.5f, 1e-4f);

    go->transform()->SetPosition(Vector3{0, 0, 5});
    source->volume = 0.5f;
    // At distance 5 of 10 the linear factor is 0.5, which gives 0.5 * 0.5 * 0.5 = 0.125.
    Frames(1);
    EXPECT_NEAR(LastMixed(), 0.125f, 1e-4f) << "half the volume, half the distance factor";

    source->rolloffMode = AudioRolloffMode::Custom;
    // The curve is 1 at both ends with flat tangents, so distance no longer matters and 0.5 * 0.5
    // = 0.25 is left.
    source->customRolloffCurve = AnimationCurve{{0, 1, 0, 0}, {1, 1, 0, 0}};
    Frames(1);
    EXPECT_NEAR(LastMixed(), 0.25f, 1e-4f);
}

TEST_F(AudioComponentsTest, TheFirstEnabledListenerHears) {
    GameObject* system = GameObject::Create("SystemListener");
    auto* first = system->AddComponent<AudioListener>();
    GameObject* player = GameObject::Create("PlayerListener");
    player->transform()->SetPosition(Vector3{3, 0, 0});
    auto* second = player->AddComponent<AudioListener>();
    EXPECT_EQ(audio.ActiveListener(), first);

    first->SetEnabled(false);  // the player's listener takes over
    EXPECT_EQ(audio.ActiveListener(), second);
    // The listener's position is that of its object's transform.
    EXPECT_EQ(audio.ActiveListener()->ListenerState().position, (Vector3{3, 0, 0}));
    player->SetActive(false);
    EXPECT_EQ(audio.ActiveListener(), nullptr);
    first->SetEnabled(true);
    EXPECT_EQ(audio.ActiveListener(), first);
    // The other listener's object is still inactive, so destroying this one leaves none to hear.
    Object::DestroyImmediate(system);
    EXPECT_EQ(audio.ActiveListener(), nullptr);
}

TEST_F(AudioComponentsTest, ANewAudioSystemStartsAfresh) {
    GameObject* go = GameObject::Create("Source");
    auto* source = go->AddComponent<AudioSource>();
    source->clip = Constant(0.1f, 5);
    source->Play();
    {
        // The newest system becomes the current one, but a sound that is already playing stays
        // where it was started.
        AudioSystem replacement;
        EXPECT_TRUE(source->IsPlaying()) << "the sound goes on in the system it was started in";
        source->Play();  // moves over to the current system
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_EQ(replacement.SoundCount(), 1);
        EXPECT_EQ(audio.SoundCount(), 0);
    }
    // The source last played in the destroyed system, so it has to answer without reaching into
    // it.
    EXPECT_FALSE(source->IsPlaying()) << "its system is gone";
    // The fixture's system is current again and takes the new sound.
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(audio.SoundCount(), 1);
}
