/*
 * Plays playlist tracks on a timer and fades the volumes and the low-pass filter. A screen change
 * first stores targets through SetMusicDynamics, then starts fades toward them, so the targets
 * must be set before the fade begins. Volume fades of screens, intro, outro and shark attack share
 * one routine slot, and a new one stops the one before it; the filter has a slot of its own. The
 * override flag holds back screen volume fades until a fade-in has completed.
 */
#include "presentation/audio/MusicSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "foundation/SingleInstance.h"

#include <cmath>

MusicSystem* MusicSystem::I() { return SingleInstance<MusicSystem>::Get(); }

void MusicSystem::Awake() {
    // A second instance stops here, before it can touch the mixer routing or the scene settings.
    if (!SingleInstance<MusicSystem>::Claim(this)) return;
    // Detached from its parent first, so that the object kept across scene loads is a root of its
    // own.
    transform()->SetParent(nullptr, true);
    engine::Object::DontDestroyOnLoad(gameObject());
    nextTrackId = 0;
    // The music sources go through the mixer's music group (volume and low-pass).
    if (SoundManager* sound = SoundManager::I()) {
        const auto group = sound->settings.Output(SoundManagerSettings::MUSIC_GROUP);
        for (auto* out : {&musicOuts.main, &musicOuts.gameplay, &musicOuts.ceremonies, &musicOuts.ambient})
            if (engine::AudioSource* source = out->Get()) source->outputAudioMixerGroup = group;
    }
}

void MusicSystem::Update() {
    // The comparison is strict, so a timer of 0 lets a track start in the first frame whose time
    // is above 0.
    if (!musicPlayerEnabled || !(engine::Time::Time() > musicTimer)) return;
    PlayMusicOnce(currentPlaylist.Get());
    // Counted from now and not from the old deadline: a track started at 30 s puts the next one in
    // the first frame after 170 s. The timer moves on even when the playlist was missing or empty
    // and nothing played.
    musicTimer = engine::Time::Time() + TRACK_INTERVAL;
}

MusicData* MusicSystem::CurrentPlaylist(PlanetType planet) const {
    switch (planet) {
        case PlanetType::Default: return playlists.gameplayMusic.Get();
        case PlanetType::Dungeon: return playlists.dungeonsMusic.Get();
    }
    return nullptr;
}

void MusicSystem::SelectPlaylist(PlanetType planet) {
    MusicData* playlist = CurrentPlaylist(planet);
    // Choosing the current playlist again changes nothing. A real change leaves the timer and the
    // playing track alone, so the new playlist is first heard when the next track is due.
    if (playlist && playlist == currentPlaylist.Get()) return;
    if (!playlist || playlist->tracks.empty()) playlist = playlists.gameplayMusic.Get();
    currentPlaylist = engine::Ref<MusicData>(playlist);
}

void MusicSystem::MusicSystemUpdate(GameScreenType type) {
    GameScreenAudioSwitch(type);
    // The volume fade is skipped while the override is set, but the targets are stored all the
    // same and the filter still fades.
    MusicFade(!musicFadeOverride);
    FilterFade();
}

void MusicSystem::GameScreenAudioSwitch(GameScreenType type) {
    using States = SoundManager::AudioStates;
    switch (type) {
        case GameScreenType::MainMenu: MusicDynamics(States::MainMenu); break;
        case GameScreenType::Gameplay: MusicDynamics(States::Gameplay); break;
        case GameScreenType::GameOver: MusicDynamics(States::GameOver); break;
        case GameScreenType::LevelComplete: MusicDynamics(States::LevelComplete); break;
        case GameScreenType::Settings:
        case GameScreenType::Pause:
        case GameScreenType::Shop: MusicDynamics(States::Pause); break;
        case GameScreenType::ResourceInventory:
            if (SoundManager* sound = SoundManager::I()) sound->BackpackOpen(true);
            MusicDynamics(States::Invetnory);
            break;
        // Other screens keep the previous targets, and the fades started afterwards head for
        // those.
        default: break;
    }
}

// The first value goes to the main source and the second to the gameplay source. With the default
// settings, game over and level complete take both to 0, pause keeps 0.6 but lowers the filter to
// 1500 Hz, and the inventory plays at 0.6 * 0.5 = 0.3 with the filter at 500 Hz.
void MusicSystem::MusicDynamics(SoundManager::AudioStates states) {
    const MusicSystemSettings& s = settings;
    switch (states) {
        case SoundManager::AudioStates::MainMenu:
        case SoundManager::AudioStates::Gameplay: SetMusicDynamics(s.minVolume, s.maxVolume, s.filterMax); break;
        case SoundManager::AudioStates::Pause: SetMusicDynamics(s.minVolume, s.maxVolume, s.filterMin); break;
        case SoundManager::AudioStates::GameOver:
        case SoundManager::AudioStates::LevelComplete: SetMusicDynamics(s.minVolume, s.minVolume, s.filterMax); break;
        case SoundManager::AudioStates::Invetnory: SetMusicDynamics(s.minVolume, s.maxVolume * 0.5f, INVENTORY_FILTER); break;
        default: break;
    }
}

void MusicSystem::SetMusicDynamics(float menuVol, float gameVol, float filter) {
    mainMenuVolume = menuVol;
    gameplayVolume = gameVol;
    filterTargetVal = filter;
}

// Must come before a new volume fade is started, or two routines would write the same volumes in
// each frame.
void MusicSystem::StopMusicFade() {
    if (musicFadeRoutine.IsRunning()) StopCoroutine(musicFadeRoutine);
    musicFadeRoutine = {};
}

void MusicSystem::MusicFade(bool enabled) {
    if (!enabled) return;
    StopMusicFade();
    // The targets are passed by value, so later changes to them do not bend a fade that is already
    // running.
    musicFadeRoutine = StartCoroutine(MusicFader(this, mainMenuVolume, gameplayVolume, settings.fadeTime, false));
}

void MusicSystem::FilterFade() {
    if (filterFadeRoutine.IsRunning()) StopCoroutine(filterFadeRoutine);
    filterFadeRoutine = StartCoroutine(FilterFader(this, filterTargetVal));
}

void MusicSystem::StartMusic(float intro) {
    musicPlayerEnabled = true;
    // A timer of 0 makes the next Update start a track without waiting for the old deadline. The
    // intro fade ignores the override and clears it once it completes.
    musicTimer = 0;
    StopMusicFade();
    musicFadeRoutine = StartCoroutine(MusicFader(this, mainMenuVolume, gameplayVolume, intro, false));
}

void MusicSystem::EndMusic(float outro) {
    musicPlayerEnabled = false;
    // Set at once and not only at the end, so that a screen change during the outro cannot replace
    // it with a fade back up. The stored targets are not zeroed, and the next StartMusic fades to
    // them.
    musicFadeOverride = true;
    StopMusicFade();
    musicFadeRoutine = StartCoroutine(MusicFader(this, 0, 0, outro, true));
}

// Resets the track position and the timer only; a sounding source and running fades are left
// alone.
void MusicSystem::ResetMusicSystem() {
    nextTrackId = 0;
    musicPlayerEnabled = false;
    musicTimer = 0;
}

void MusicSystem::SharkAttackMusicFade(bool toggle) {
    // Calls are ignored while the flag is up. The fade-out routine lowers it before fading, so the
    // end of the attack can cut the fade-out short; the ending routine lowers it after its delay.
    if (sharksDeployed) return;
    sharksDeployed = true;
    StopMusicFade();
    musicFadeRoutine = StartCoroutine(toggle ? SharkAttackFadeIn(this) : SharkAttackEnd(this));
}

void MusicSystem::PlayMusicOnce(MusicData* playlist) {
    // A playlist without tracks plays nothing.
    if (!playlist || playlist->tracks.empty()) return;
    // Wraps the position: with three tracks the ids run 0, 1, 2, and then 3 becomes 0. It also
    // covers a switch to a shorter playlist, since SelectPlaylist keeps the position.
    if (nextTrackId < 0 || nextTrackId > static_cast<int>(playlist->tracks.size()) - 1) nextTrackId = 0;
    if (engine::AudioSource* source = musicOuts.gameplay.Get()) {
        source->clip = playlist->tracks[static_cast<std::size_t>(nextTrackId)];
        source->Play();
    }
    ++nextTrackId;
}

void MusicSystem::StopMusic() {
    musicPlayerEnabled = false;
    if (engine::AudioSource* source = musicOuts.gameplay.Get()) source->Stop();
}

void MusicSystem::PauseMusic() {
    if (engine::AudioSource* source = musicOuts.main.Get()) source->Pause();
    if (engine::AudioSource* source = musicOuts.gameplay.Get()) source->Pause();
    // Stops the track timer too, or Update could start a new track on the paused source.
    musicPlayerEnabled = false;
}

void MusicSystem::UnPauseMusic() {
    if (engine::AudioSource* source = musicOuts.main.Get()) source->UnPause();
    if (engine::AudioSource* source = musicOuts.gameplay.Get()) source->UnPause();
    // Game time may have passed the deadline during the pause; the next Update then starts a new
    // track in place of the resumed one.
    musicPlayerEnabled = true;
}

// The clamp keeps a curve that overshoots 0 or 1 from carrying a volume or the filter past its
// ends.
float MusicSystem::Blend(float t) const { return engine::Mathf::Clamp01(settings.fadeCurve.Evaluate(t)); }

namespace {

float VolumeOf(const engine::Ref<engine::AudioSource>& source) {
    const engine::AudioSource* s = source.Get();
    return s ? s->volume : 0.0f;
}

void SetVolume(const engine::Ref<engine::AudioSource>& source, float volume) {
    if (engine::AudioSource* s = source.Get()) s->volume = volume;
}

// Progress of one step of a fade of `time` real seconds (a fade of no length ends at once).
float Step(float time) { return time > 0 ? engine::Time::UnscaledDeltaTime() / time : 1.0f; }

}  // namespace

engine::Routine MusicSystem::FadeSources(MusicSystem* self, float from1, float from2, float target1, float target2, float time) {
    float t = 0;
    while (t < 1) {
        t += Step(time);
        const float e = self->Blend(t);
        SetVolume(self->musicOuts.main, from1 + (target1 - from1) * e);
        SetVolume(self->musicOuts.gameplay, from2 + (target2 - from2) * e);
        co_await engine::NextFrame{};
    }
}

engine::Routine MusicSystem::MusicFader(MusicSystem* self, float target1, float target2, float time, bool stopMusic) {
    // The current volumes are the start, so a fade that replaces a running one goes on from where
    // that one stood without a jump.
    const float current1 = VolumeOf(self->musicOuts.main);
    const float current2 = VolumeOf(self->musicOuts.gameplay);
    co_await FadeSources(self, current1, current2, target1, target2, time);
    if (stopMusic) {
        self->StopMusic();
        // The override stays set after an outro, so screen changes cannot raise the volume until a
        // new fade-in completes.
        self->musicFadeOverride = true;
    } else {
        // The first completed fade-in switches on the fading of later screen changes.
        self->musicFadeOverride = false;
    }
    self->musicFadeRoutine = {};
}

engine::Routine MusicSystem::FilterFader(MusicSystem* self, float target1) {
    SoundManager* sound = SoundManager::I();
    engine::AudioMixer* mixer = sound ? sound->settings.masterMix.get() : nullptr;
    const std::string parameter = self->settings.loPassFilter;
    float start = target1;
    // Starts from the mixer's present value, so an interrupted filter fade continues from there.
    if (mixer) mixer->GetFloat(parameter, start);
    float t = 0;
    while (true) {
        if (start != target1) {
            t += Step(self->settings.filterFade);
            // Halfway by the blend, a fade from 15000 to 1500 Hz stands at 8250 Hz.
            if (mixer) mixer->SetFloat(parameter, start + (target1 - start) * self->Blend(t));
        }
        co_await engine::NextFrame{};
        if (t >= 1) break;
    }
    self->filterFadeRoutine = {};
}

// Fades the music out to silence on both sources; the stored targets stay untouched for
// SharkAttackEnd to return to.
engine::Routine MusicSystem::SharkAttackFadeIn(MusicSystem* self) {
    const float current1 = VolumeOf(self->musicOuts.main);
    const float current2 = VolumeOf(self->musicOuts.gameplay);
    self->sharksDeployed = false;
    co_await FadeSources(self, current1, current2, 0, 0, SHARK_FADE_OUT);
    self->musicFadeRoutine = {};
}

engine::Routine MusicSystem::SharkAttackEnd(MusicSystem* self) {
    const float current1 = VolumeOf(self->musicOuts.main);
    const float current2 = VolumeOf(self->musicOuts.gameplay);
    co_await engine::WaitForSeconds{SHARK_END_DELAY};
    self->sharksDeployed = false;
    // The targets are read after the delay, so values set during the wait are the ones used.
    co_await FadeSources(self, current1, current2, self->mainMenuVolume, self->gameplayVolume, SHARK_FADE_IN);
    self->musicFadeRoutine = {};
}

#include "engine/assets/TypeRegistry.h"

constexpr auto MusicSystemSettings::Fields() {
    using engine::Field;
    using S = MusicSystemSettings;
    return engine::FieldList(Field("fadeCurve", &S::fadeCurve), Field("fadeTime", &S::fadeTime),
                             Field("filterFade", &S::filterFade), Field("maxVolume", &S::maxVolume),
                             Field("minVolume", &S::minVolume), Field("loPassFilter", &S::loPassFilter),
                             Field("filterMax", &S::filterMax), Field("filterMin", &S::filterMin));
}

constexpr auto MusicPlaylists::Fields() {
    using engine::Field;
    return engine::FieldList(Field("gameplayMusic", &MusicPlaylists::gameplayMusic),
                             Field("dungeonsMusic", &MusicPlaylists::dungeonsMusic));
}

constexpr auto MusicSources::Fields() {
    using engine::Field;
    return engine::FieldList(Field("main", &MusicSources::main), Field("gameplay", &MusicSources::gameplay),
                             Field("ceremonies", &MusicSources::ceremonies), Field("ambient", &MusicSources::ambient));
}

constexpr auto CeremonyClips::Fields() {
    using engine::Field;
    return engine::FieldList(Field("levelComplete", &CeremonyClips::levelComplete),
                             Field("gameOver", &CeremonyClips::gameOver),
                             Field("rewardPopUp", &CeremonyClips::rewardPopUp));
}

// Lists the authored groups; the timer, the volume targets, the flags and the routines are
// run-time state and are left out.
constexpr auto MusicSystem::Fields() {
    using engine::Field;
    using M = MusicSystem;
    return engine::FieldList(Field("settings", &M::settings), Field("playlists", &M::playlists),
                             Field("ceremonies", &M::ceremonies), Field("musicOuts", &M::musicOuts));
}
QV_TYPE_FIELDS(MusicSystem)
