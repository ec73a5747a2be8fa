/*
 * Boots the whole game to its main menu and then drives the one MusicSystem through game time,
 * checking which playlist and track it picks and how its volumes and low-pass filter move. Tests
 * change a playlist, a screen or the shark's state, step the clock past the fade or track time
 * concerned, and read the result from the audio sources and the sound manager's mixer. The
 * playlists and settings are the booted game's own, so a test that needs known tracks puts its own
 * playlist in first and selects it afterwards.
 */
#include "../../core/boot/BootFixture.h"

#include "engine/assets/DataAsset.h"
#include "engine/audio/AudioClip.h"
#include "presentation/audio/MusicSystem.h"
#include "presentation/audio/SoundManager.h"

namespace qv::test {
namespace {

// The game's music system after the boot, with the level put away so that long stretches of game
// time run quickly (the music does not depend on it).
class MusicSystemTest : public BootTest {
protected:
    // The order matters: the music system is fetched only after the boot has reached the main
    // menu, and the level is switched off after that. The closing wait lets the start-up fade
    // finish, so each test begins at full volume with no fade override.
    void SetUp() override {
        BootTest::SetUp();
        StartToMainMenu();
        music = MusicSystem::I();
        ASSERT_NE(music, nullptr);
        LevelManager::I()->CurrentLevel()->gameObject()->SetActive(false);
        StepSeconds(6);  // the loading screen's fade-in is over
    }

    // Each track is 400,000 samples at 1000 a second, 400 seconds long, so it outlasts the 140
    // seconds between changes and a new track can come only from the timer. An empty list gives a
    // playlist without tracks.
    static MusicData* Playlist(std::initializer_list<const char*> tracks) {
        auto* data = engine::DataAsset::CreateInstance<MusicData>();
        for (const char* name : tracks)
            data->tracks.push_back(engine::AudioClip::FromSamples(name, 1, 1000, std::vector<float>(1000 * 400, 0.1f)));
        return data;
    }
    // An empty name stands for silence of any kind: no source, no clip, or a clip that is not
    // playing.
    std::string Track() const {
        const engine::AudioSource* source = music->musicOuts.gameplay.Get();
        return source && source->clip && source->IsPlaying() ? source->clip->Name() : "";
    }
    float Volume(const engine::Ref<engine::AudioSource>& source) const { return source->volume; }
    float Filter() const {
        float value = 0;
        SoundManager::I()->settings.masterMix->GetFloat("MusicLowPass", value);
        return value;
    }

    MusicSystem* music = nullptr;
};

}  // namespace

TEST_F(MusicSystemTest, PlaylistsFollowThePlanetTypeAndKeepTheirPlace) {
    EXPECT_EQ(music->Playlist(), music->playlists.gameplayMusic.Get()) << "the first planet is a default planet";
    MusicData* dungeon = music->playlists.dungeonsMusic.Get();
    music->SelectPlaylist(PlanetType::Dungeon);
    EXPECT_EQ(music->Playlist(), dungeon);
    music->playlists.dungeonsMusic = engine::Ref<MusicData>(Playlist({}));
    music->SelectPlaylist(PlanetType::Dungeon);
    EXPECT_EQ(music->Playlist(), music->playlists.gameplayMusic.Get()) << "a playlist without tracks";
    // The empty dungeon playlist has already fallen back to the gameplay one, so choosing the
    // default type selects the same playlist again and must not move its place.
    const int position = music->NextTrackId();
    music->SelectPlaylist(PlanetType::Default);
    EXPECT_EQ(music->NextTrackId(), position);
    // A planet type with no playlist of its own gets the gameplay music.
    music->SelectPlaylist(static_cast<PlanetType>(5));
    EXPECT_EQ(music->Playlist(), music->playlists.gameplayMusic.Get());
}

TEST_F(MusicSystemTest, TracksChangeEvery140SecondsOfGameTimeAndWrap) {
    music->playlists.gameplayMusic = engine::Ref<MusicData>(Playlist({"first", "second"}));
    music->SelectPlaylist(PlanetType::Default);
    music->ResetMusicSystem();
    music->StartMusic(0.5f);
    Step();
    // The id points at the track after the one playing: 1 while "first", track 0, is heard.
    ASSERT_EQ(music->NextTrackId(), 1);
    EXPECT_EQ(Track(), "first");
    StepSeconds(139);
    EXPECT_EQ(Track(), "first");
    // 139 + 1.5 = 140.5 seconds, just past the change.
    StepSeconds(1.5f);
    EXPECT_EQ(Track(), "second");
    engine::Time::SetTimeScale(0);
    StepSeconds(200);
    EXPECT_EQ(Track(), "second") << "the timer stands still while the game does";
    engine::Time::SetTimeScale(1);
    // The 200 stopped seconds do not count, so the timer reaches 280.5, past the second change at
    // 280.
    StepSeconds(140);
    EXPECT_EQ(Track(), "first") << "the playlist wraps";
    music->StopMusic();
    EXPECT_EQ(Track(), "");
    StepSeconds(150);
    EXPECT_EQ(Track(), "");
}

TEST_F(MusicSystemTest, ScreensSetTheMixTargetsAndFadeTowardThem) {
    const MusicSystemSettings& s = music->settings;
    ASSERT_FALSE(music->MusicFadeOverride()) << "the start-up fade-in completed";
    EXPECT_NEAR(Volume(music->musicOuts.gameplay), s.maxVolume, 1e-4f);
    struct Case {
        GameScreenType screen;
        float gameplay, filter;
    };
    // Each case starts from the mix the previous one left, so the order decides which way each
    // fade runs. Gameplay comes last to leave the filter at its maximum for the rate-us check.
    for (const Case c : {Case{GameScreenType::Pause, s.maxVolume, s.filterMin}, Case{GameScreenType::ResourceInventory, s.maxVolume * 0.5f, 500},
                         Case{GameScreenType::GameOver, s.minVolume, s.filterMax}, Case{GameScreenType::Settings, s.maxVolume, s.filterMin},
                         Case{GameScreenType::Gameplay, s.maxVolume, s.filterMax}}) {
        SCOPED_TRACE(GameScreenTypeName(c.screen));
        music->MusicSystemUpdate(c.screen);
        EXPECT_TRUE(music->MusicFading());
        StepSeconds(s.fadeTime + 0.1f);
        EXPECT_NEAR(Volume(music->musicOuts.gameplay), c.gameplay, 1e-4f);
        EXPECT_NEAR(Volume(music->musicOuts.main), s.minVolume, 1e-4f);
        EXPECT_NEAR(Filter(), c.filter, 1e-2f);
    }
    music->MusicSystemUpdate(GameScreenType::RateUs);
    EXPECT_EQ(music->FilterTargetVal(), s.filterMax) << "the rate-us screen changes no target";
    EXPECT_TRUE(music->MusicFading()) << "but restarts the fades";
    EXPECT_TRUE(music->FilterFading());
}

TEST_F(MusicSystemTest, BeforeTheFirstFadeInScreensMoveOnlyTheFilter) {
    // Ending the music sets the fade override, which keeps screens away from the volumes until
    // StartMusic has faded in.
    music->EndMusic(0.2f);
    StepSeconds(0.5f);
    EXPECT_TRUE(music->MusicFadeOverride());
    EXPECT_EQ(Volume(music->musicOuts.gameplay), 0);
    EXPECT_FALSE(music->MusicPlayerEnabled());
    music->MusicSystemUpdate(GameScreenType::Pause);
    StepSeconds(2);
    EXPECT_EQ(Volume(music->musicOuts.gameplay), 0) << "the volumes wait for the next StartMusic";
    EXPECT_NEAR(Filter(), music->settings.filterMin, 1e-2f);
    music->StartMusic(1);
    StepSeconds(1.2f);
    EXPECT_NEAR(Volume(music->musicOuts.gameplay), music->settings.maxVolume, 1e-4f);
    EXPECT_FALSE(music->MusicFadeOverride());
}

TEST_F(MusicSystemTest, TheSharkFadesTheMusicOutAndBackAndRefusesDuringTheEndsWait) {
    const float full = Volume(music->musicOuts.gameplay);
    ASSERT_GT(full, 0);
    SoundManager::I()->SharksAppear(0);  // the first appearance
    StepSeconds(0.7f);
    EXPECT_EQ(Volume(music->musicOuts.gameplay), 0);
    // This flag marks the wait after the shark's end, not its presence: it is still false here,
    // with the music already faded out.
    EXPECT_FALSE(music->SharksDeployed());

    music->SharkAttackMusicFade(false);
    StepSeconds(0.5f);
    music->SharkAttackMusicFade(true);  // within the end's first second: ignored
    EXPECT_TRUE(music->SharksDeployed());
    // 0.5 + 0.6 = 1.1 seconds since the end, so the one-second wait is over.
    StepSeconds(0.6f);
    EXPECT_FALSE(music->SharksDeployed());
    StepSeconds(1.3f);
    EXPECT_NEAR(Volume(music->musicOuts.gameplay), full, 1e-4f) << "back to the screen's target";

    music->SharkAttackMusicFade(true);
    Step(3);
    music->MusicSystemUpdate(GameScreenType::Gameplay);  // a screen change replaces the shark's fade
    StepSeconds(music->settings.fadeTime + 0.1f);
    EXPECT_NEAR(Volume(music->musicOuts.gameplay), full, 1e-4f);
}

}  // namespace qv::test
