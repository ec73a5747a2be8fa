#pragma once
// The persistent music player: plays the current planet's playlist on its gameplay source, a new
// track every 140 s of game time whatever the track's length (the timer stands still at time
// scale 0; the playlist wraps), keeps two volume targets (the gameplay and main sources) and a
// low-pass target per screen and fades toward them on every screen change, fades out for a shark
// attack and back in afterwards, and is faded in and out by the loading screen. The low-pass
// filter is an exposed parameter of the sound manager's mixer. Lives across scene loads; a copy
// in a reloaded scene removes itself.

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/math/AnimationCurve.h"
#include "presentation/audio/MusicData.h"
#include "presentation/audio/SoundData.h"
#include "presentation/audio/SoundManager.h"
#include "presentation/ui/GameScreenType.h"
#include "world/level/PlanetType.h"

#include <cstdint>
#include <string>

struct MusicSystemSettings {
    engine::AnimationCurve fadeCurve;  // fade progress 0..1 to blend 0..1
    float fadeTime = 1;                // seconds of a screen fade
    float filterFade = 0.5f;           // seconds of a filter fade
    float maxVolume = 0.6f;
    float minVolume = 0;
    std::string loPassFilter = "MusicLowPass";  // the mixer's exposed cut-off parameter
    float filterMax = 15000;  // Hz
    float filterMin = 1500;   // Hz

    static constexpr auto Fields();  // listed in MusicSystem.cpp
    using FieldsInSource = void;
};

struct MusicPlaylists {
    engine::Ref<MusicData> gameplayMusic;
    engine::Ref<MusicData> dungeonsMusic;

    static constexpr auto Fields();  // listed in MusicSystem.cpp
    using FieldsInSource = void;
};

struct MusicSources {
    engine::Ref<engine::AudioSource> main, gameplay, ceremonies, ambient;

    static constexpr auto Fields();  // listed in MusicSystem.cpp
    using FieldsInSource = void;
};

struct CeremonyClips {
    engine::Ref<SoundData> levelComplete, gameOver, rewardPopUp;

    static constexpr auto Fields();  // listed in MusicSystem.cpp
    using FieldsInSource = void;
};

class MusicSystem : public engine::Behaviour {
public:
    enum class CeremonyType : std::int32_t { Fail = 0, Success = 1, Reward = 2 };

    static constexpr float TRACK_INTERVAL = 140;       // game seconds between tracks
    static constexpr float SHARK_FADE_OUT = 0.6f;      // real seconds
    static constexpr float SHARK_END_DELAY = 1.0f;     // game seconds
    static constexpr float SHARK_FADE_IN = 1.2f;       // real seconds
    static constexpr float INVENTORY_FILTER = 500;     // Hz

    MusicSystemSettings settings;
    MusicPlaylists playlists;
    CeremonyClips ceremonies;
    MusicSources musicOuts;

    static MusicSystem* I();

    // Default: the gameplay playlist, Dungeon: the dungeon playlist; a missing playlist or one
    // without tracks falls back to the gameplay playlist. The track position is kept.
    void SelectPlaylist(PlanetType planet);
    MusicData* CurrentPlaylist(PlanetType planet) const;
    // Every screen change: the screen's targets, the volume fade (unless overridden), the filter fade.
    void MusicSystemUpdate(GameScreenType type);
    void GameScreenAudioSwitch(GameScreenType type);
    void MusicDynamics(SoundManager::AudioStates states);
    void SetMusicDynamics(float menuVol, float gameVol, float filter);
    void MusicFade(bool enabled);
    void FilterFade();
    // The loading screen's fade-in: the player starts (a track in the next frame) and fades in.
    void StartMusic(float intro);
    // The loading screen's fade-out: both volumes to 0, then the music stops.
    void EndMusic(float outro);
    void ResetMusicSystem();
    // true: the shark attacks (fade out); false: it is over (fade back in after a second).
    void SharkAttackMusicFade(bool toggle);
    void PlayMusicOnce(MusicData* playlist);
    void StopMusic();
    void PauseMusic();
    void UnPauseMusic();

    MusicData* Playlist() const { return currentPlaylist.Get(); }
    int NextTrackId() const { return nextTrackId; }
    bool MusicPlayerEnabled() const { return musicPlayerEnabled; }
    bool MusicFadeOverride() const { return musicFadeOverride; }
    bool SharksDeployed() const { return sharksDeployed; }
    float GameplayVolume() const { return gameplayVolume; }
    float MainMenuVolume() const { return mainMenuVolume; }
    float FilterTargetVal() const { return filterTargetVal; }
    float MusicTimer() const { return musicTimer; }
    bool MusicFading() const { return musicFadeRoutine.IsRunning(); }
    bool FilterFading() const { return filterFadeRoutine.IsRunning(); }

    static constexpr auto Fields();  // listed in MusicSystem.cpp
    using FieldsInSource = void;

protected:
    void Awake() override;
    void Update() override;

private:
    static engine::Routine MusicFader(MusicSystem* self, float target1, float target2, float time, bool stopMusic);
    static engine::Routine FilterFader(MusicSystem* self, float target1);
    static engine::Routine SharkAttackFadeIn(MusicSystem* self);
    static engine::Routine SharkAttackEnd(MusicSystem* self);
    // Both sources from their volumes toward the targets over `time` real seconds by the curve.
    static engine::Routine FadeSources(MusicSystem* self, float from1, float from2, float target1, float target2, float time);
    void StopMusicFade();
    float Blend(float t) const;

    float gameplayVolume = 0;
    float mainMenuVolume = 0;
    float filterTargetVal = 15000;
    bool sharksDeployed = false;
    float musicTimer = 0;
    bool musicPlayerEnabled = false;
    engine::Ref<MusicData> currentPlaylist;
    int nextTrackId = 0;
    bool musicFadeOverride = true;
    engine::Coroutine musicFadeRoutine;
    engine::Coroutine filterFadeRoutine;
};
