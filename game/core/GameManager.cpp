/*
 * Drives the game from loading through play, level end and restart, and also controls pausing, the
 * time scale and the resolution. Work that spans frames runs in coroutines. The methods that begin
 * or end a game refuse to enter a state twice; their sequences set the state silently before the
 * first wait, then set it again with camera and screen after the delay. Events mark the start and
 * finish of these sequences. Loading must replace the event set and read the save records before
 * anything else, because the later steps rely on both.
 */
#include "core/GameManager.h"

#include "engine/assets/TypeRegistry.h"

#include "core/ControlsManager.h"
#include "core/DeviceInfo.h"
#include "core/EffectManager.h"
#include "core/EventManager.h"
#include "core/LevelManager.h"
#include "core/PoolManager.h"
#include "core/TrashManager.h"
#include "core/assets/AssetManager.h"
#include "core/debug/DebugManager.h"
#include "core/debug/DebugPanel.h"
#include "core/remote/Remotes.h"
#include "core/save/Save.h"
#include "engine/core/Debug.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "engine/core/Application.h"
#include "foundation/Curves.h"
#include "foundation/SingleInstance.h"
#include "foundation/Vibration.h"
#include "presentation/audio/MusicSystem.h"
#include "presentation/audio/SoundManager.h"
#include "presentation/audio/SoundSourcePooler.h"
#include "presentation/camera/CameraManager.h"
#include "presentation/ui/GameUI.h"
#include "presentation/ui/LoadingScreen.h"
#include "world/level/EnvironmentManager.h"

#include <cmath>

// Ties the three fields to their names for the registration at the end of the file. The return
// type is deduced, so this definition has to stay above its first use.
constexpr auto GameManager::Fields() {
    using engine::Field;
    using G = GameManager;
    return engine::FieldList(Field("trashHolder", &G::trashHolder), Field("effectHolder", &G::effectHolder),
                             Field("unparentOnAwake", &G::unparentOnAwake));
}

namespace {


// These three helpers read the save record at the moment of the call, so a sequence must use them
// before it moves the record to another level or planet.
std::string ChunkName() { return Save::GameData().CurrentLevelData()->GetCurrentChunkName(); }
// Chunks and planets are counted from 0 in the record and reported from 1: chunk 0 is reported as
// 1.
int ChunkNumber() { return Save::GameData().CurrentLevelData()->CurrentChunk() + 1; }
int PlanetNumber() { return Save::GameData().currentPlanet + 1; }

void Raise(engine::Event<>& event) { event.Invoke(); }

}  // namespace

GameManager* GameManager::I() { return SingleInstance<GameManager>::Get(); }

void GameManager::Awake() {
    // A manager that does not get the claim stops here, so it neither starts a second load nor
    // moves any object.
    if (!SingleInstance<GameManager>::Claim(this)) return;
    LoadGame();
    for (const auto& t : unparentOnAwake)
        if (engine::Transform* transform = t.Get()) transform->SetParent(nullptr, true);
}


// The sequence gets a Ref instead of relying on `this`, so after a wait it can tell whether the
// manager still exists.
void GameManager::LoadGame() { StartCoroutine(LoadGameSequence(engine::Ref<GameManager>(this))); }

engine::Routine GameManager::LoadGameSequence(engine::Ref<GameManager> self) {
    // Step 1: a fresh event set and the three records.
    engine::Time::SetTimeScale(1);
    // Must come before anything that subscribes: listeners added to the previous set are dropped
    // with it, and those added in the later steps attach to the new one.
    EventManager::Initialize();
    TrashManager::Initialize(self->trashHolder.Get());
    EffectManager::Initialize(self.Get(), self->effectHolder.Get());
    // The records are read here because the settings, the level choice and the tracking further
    // down all take their values from them.
    Save::SettingsData().Load();
    Save::GameData().Load();
    Save::ItemData().Load();
    co_await engine::NextFrame{};

    // Step 2: the publisher SDK.
    Remotes::SetSendEvents(!DebugManager::DebugMode());
    // The condition is asked again until it holds, so everything below can count on the SDK,
    // including the remote configuration that ApplySettings reads.
    engine::WaitUntil sdkReady{[] { return Remotes::Initialized(); }};
    co_await std::move(sdkReady);

    // Step 3: the asset system.
    if (AssetManager* assets = AssetManager::I()) assets->Initialize();
    engine::WaitUntil assetsReady{[] { return AssetManager::Initialized(); }};
    co_await std::move(assetsReady);
    // Other code ran during the waits and the manager may have been destroyed meanwhile. From here
    // on `self` is used without a further check until the next long wait.
    if (!self) co_return;

    // Step 4: services, screens, settings and the level.
    AssetManager* assets = AssetManager::I();
    if (assets) assets->Setup();
    GameUI* ui = GameUI::I();
    if (ui) ui->Initialize();
    LoadingScreen* loading = ui ? ui->LoadingScreen() : nullptr;
    // The screen is kept as a Ref as well, since loading the level takes time and the plain
    // pointer could outlive the object.
    engine::Ref<LoadingScreen> loadingRef(loading);
    if (loading) loading->Progress = 0.2f;
    // Needs the settings record from step 1 and the remote configuration from step 2.
    self->ApplySettings();
    if (EnvironmentManager* environment = EnvironmentManager::I()) environment->Initialize();
    if (loading) loading->Progress = 0.3f;
    LevelManager* levels = LevelManager::I();
    if (!levels) {
        engine::Debug::LogErrorFormat("Failed to load level ({0})", Save::GameData().currentLevel);
        co_return;
    }
    levels->Initialize();
    LevelData* levelData = levels->GetLevelData(Save::GameData().currentLevel);
    // The level's assets are prepared under its key before the level itself is loaded.
    if (assets && assets->LevelAssetsData() && assets->Assets())
        assets->LevelAssetsData()->Setup(levelData->Key(), *assets->Assets());
    // Cleared first, so that nobody is given the previous level while the new one is still
    // loading.
    self->loadedLevel = nullptr;
    // The callback and this sequence share ownership of the slot, so it stays valid whichever of
    // them is finished first.
    auto slot = std::make_shared<engine::Ref<Level>>();
    // Routines and callbacks are named before they are awaited: GCC 12 may destroy a temporary of
    // a co_await expression twice.
    LevelManager::LevelCallback keepLevel = [slot](Level* level) { *slot = level; };
    engine::Routine loadLevel = levels->LoadLevel(levelData, true, std::move(keepLevel));
    co_await std::move(loadLevel);
    if (!self) co_return;
    // Copied only after the check above, because the callback could not know whether the manager
    // was still there to receive the level.
    self->loadedLevel = *slot;

    // Step 5: the main menu.
    if (!self->loadedLevel) {
        engine::Debug::LogErrorFormat("Failed to load level ({0})", Save::GameData().currentLevel);
        co_return;
    }
    // Forced, because the manager may already be in this state, in which case the camera and the
    // menu screen would not be set up.
    self->SetGameState(GameState::MainMenu, true, true);
    if (ControlsManager* controls = ControlsManager::I()) controls->Setup(false);
    // Set before the bar has filled and faded, so the game counts as loaded while the loading
    // screen is still visible.
    self->loaded = true;
    if (!loadingRef) co_return;
    loadingRef->Progress = 1;
    // The wait also ends when the screen is destroyed; otherwise nothing could ever fill the bar
    // and the sequence would hang here.
    engine::WaitUntil barFull{[loadingRef] { return !loadingRef || loadingRef->Fill() >= 1; }};
    co_await std::move(barFull);

    // Step 6: into the game.
    if (loadingRef) {
        engine::Routine fade = loadingRef->FadeIntoGameSequence();
        co_await std::move(fade);
    }
}

// With `visual` off only the state changes, while camera and screen stay as they are. The
// sequences use this to claim a state early and call again with `force` after their delay, since
// the second call asks for the state already set and would otherwise return at once.
void GameManager::SetGameState(GameState gameState, bool visual, bool force) {
    if (gameState == currentGameState && !force) return;
    currentGameState = gameState;
    if (!visual) return;
    if (CameraManager* rig = CameraManager::I()) rig->SetCameraState(gameState);
    // The state's number is used directly as the screen's number, so the two enumerations have to
    // keep matching values.
    if (GameUI* ui = GameUI::I()) ui->OpenScreen(static_cast<GameScreenType>(gameState), false, false);
}

void GameManager::ControlsOff() {
    if (ControlsManager* controls = ControlsManager::I()) controls->Toggle(false);
}

void GameManager::SetDebugTimer(float time) {
    if (GameUI* ui = GameUI::I())
        if (::DebugPanel* panel = ui->DebugPanel()) panel->TimerStartTime = time;
}

// Shared by finishing a level and changing to another. It must run before the save record moves
// on, or the wrong chunk and planet would be reported.
void GameManager::ReportLevelCompleted() {
    ControlsOff();
    SetDebugTimer(0);
    // A length, not a point in time: a level started at 12 and finished at 75 gives 63.
    levelCompletedTime = engine::Time::Time() - levelStartedTime;
    Remotes::TrackChunkCompleted(ChunkName(), ChunkNumber());
    Remotes::TrackLevelCompleted(PlanetNumber(), 0);
}

void GameManager::StartGame(float delay) {
    // Holds during the start delay too, because the sequence enters Gameplay before its first
    // wait.
    if (currentGameState == GameState::Gameplay) return;
    StartCoroutine(StartGameSequence(engine::Ref<GameManager>(this), delay));
}

engine::Routine GameManager::StartGameSequence(engine::Ref<GameManager> self, float delay) {
    self->SetGameState(GameState::Gameplay, false, false);
    Raise(EventManager::Events().StartGameSequenceStarted());
    // Taken before the delay, so the time spent waiting counts towards the length of the level.
    self->levelStartedTime = engine::Time::Time();
    self->SetDebugTimer(self->levelStartedTime);
    Remotes::TrackLevelStarted(PlanetNumber());
    Remotes::TrackChunkStarted(ChunkName(), ChunkNumber());
    co_await engine::WaitForSeconds{delay};
    self->SetGameState(GameState::Gameplay, true, true);
    co_await engine::WaitForSeconds{0.5f};
    // The controls come on half a second after the camera and the screen have changed, so no input
    // moves the player during that time.
    if (ControlsManager* controls = ControlsManager::I()) controls->Toggle(true);
    self->gameStarted = true;
    Raise(EventManager::Events().StartGameSequenceFinished());
}

void GameManager::GameOver(float delay) {
    if (currentGameState == GameState::GameOver) return;
    StartCoroutine(GameOverSequence(engine::Ref<GameManager>(this), delay));
}

// Same pattern as starting: state and event first, then the delay, then camera and screen. The
// controls go off before the wait, so the player cannot act in between.
engine::Routine GameManager::GameOverSequence(engine::Ref<GameManager> self, float delay) {
    self->SetGameState(GameState::GameOver, false, false);
    Raise(EventManager::Events().GameOverSequenceStarted());
    self->ControlsOff();
    self->SetDebugTimer(0);
    // The time played until the defeat, measured from the start of the level.
    self->levelFailedTime = engine::Time::Time() - self->levelStartedTime;
    Remotes::TrackChunkFailed(ChunkName(), ChunkNumber());
    Remotes::TrackLevelFailed(PlanetNumber(), 0);
    co_await engine::WaitForSeconds{delay};
    self->SetGameState(GameState::GameOver, true, true);
    Raise(EventManager::Events().GameOverSequenceFinished());
}

void GameManager::LevelComplete(float delay) {
    if (currentGameState == GameState::LevelComplete) return;
    StartCoroutine(LevelCompleteSequence(engine::Ref<GameManager>(this), delay));
}

engine::Routine GameManager::LevelCompleteSequence(engine::Ref<GameManager> self, float delay) {
    if (MusicSystem* music = MusicSystem::I()) music->ResetMusicSystem();
    self->SetGameState(GameState::LevelComplete, false, false);
    Raise(EventManager::Events().LevelCompleteSequenceStarted());
    self->ReportLevelCompleted();
    co_await engine::WaitForSeconds{delay};
    self->SetGameState(GameState::LevelComplete, true, true);
    // Moves on only after the reports and the delay. Listeners of the finished event therefore
    // already see the next level in the record.
    Save::GameData().SetLevel(Save::GameData().currentLevel + 1);
    Raise(EventManager::Events().LevelCompleteSequenceFinished());
}

// No game state is set on this path; it reports the level, updates the save record and reloads the
// scene.
void GameManager::ChangeLevel(int levelIndex, int planetIndex, int spawnPointIndex, float delay) {
    if (currentGameState == GameState::LevelComplete) return;
    StartCoroutine(ChangeLevelSequence(engine::Ref<GameManager>(this), levelIndex, planetIndex, spawnPointIndex, delay));
}

engine::Routine GameManager::ChangeLevelSequence(engine::Ref<GameManager> self, int levelIndex, int planetIndex,
                                                 int spawnPointIndex, float delay) {
    Raise(EventManager::Events().ChangeLevelSequenceStarted());
    self->ReportLevelCompleted();
    co_await engine::WaitForSeconds{delay};
    // A negative index keeps the current planet.
    if (planetIndex >= 0) Save::GameData().SetPlanet(planetIndex);
    Save::GameData().SetLevel(levelIndex);
    // Has to be stored before the restart below, as the choice is made here and the level is
    // loaded anew afterwards.
    LevelManager::SetSpawnPointIndex(spawnPointIndex);
    Raise(EventManager::Events().ChangeLevelSequenceFinished());
    self->RestartScene("", nullptr);
}

void GameManager::RestartScene(const std::string& interstitial, std::function<void()> callback) {
    // A second request during a restart is dropped together with its callback, which is then never
    // called.
    if (restarting) return;
    restarting = true;
    StartCoroutine(RestartSceneSequence(engine::Ref<GameManager>(this), interstitial, std::move(callback)));
}

engine::Routine GameManager::RestartSceneSequence(engine::Ref<GameManager> self, std::string interstitial,
                                                  std::function<void()> callback) {
    (void)self;
    if (GameUI* ui = GameUI::I())
        if (LoadingScreen* loading = ui->LoadingScreen()) {
            // The fade is awaited first, so that the clean-up below happens behind the loading
            // screen.
            engine::Routine fade = loading->FadeOutOfGameSequence();
            co_await std::move(fade);
        }
    if (SoundManager* sound = SoundManager::I()) sound->AudioListener(SoundManager::ListenerConfiguration::System);
    if (SoundSourcePooler* pooler = SoundSourcePooler::I()) pooler->ResetSourcePool();
    PoolManager::CleanPools();
    PoolManager::ResetPools();
    // A restart can come out of a pause or slow motion, and the next scene must not begin with
    // time standing still.
    engine::Time::SetTimeScale(1);
    // Runs after the fade and the pool clean-up but before the new scene is requested, so a change
    // made here is in place when loading begins.
    if (callback) callback();
    if (!interstitial.empty()) Remotes::ShowInterstitial(interstitial, nullptr);
    auto load = engine::SceneLoader::LoadSceneAsync(GAME_SCENE, engine::LoadSceneMode::Single, true);
    engine::WaitUntil sceneLoaded{[load] { return load.IsDone(); }};
    co_await std::move(sceneLoaded);
}

// The event goes out while time still runs and the controls still work; both are stopped
// afterwards. A second call does nothing, which protects the stored time scale from being
// overwritten with 0.
void GameManager::Pause() {
    if (paused) return;
    paused = true;
    Raise(EventManager::Events().OnGamePaused());
    ControlsOff();
    // Remembered so that slow motion survives a pause: 0.5 becomes 0 and returns to 0.5 in
    // Unpause.
    prevTimeScale = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0);
    if (GameUI* ui = GameUI::I()) ui->OpenScreen(GameScreenType::Pause, false, false);
}

// Undoes Pause and raises its event last, when time, controls and the previous screen are back for
// the listeners.
void GameManager::Unpause() {
    if (!paused) return;
    paused = false;
    if (ControlsManager* controls = ControlsManager::I()) controls->Toggle(true);
    engine::Time::SetTimeScale(prevTimeScale);
    if (GameUI* ui = GameUI::I()) ui->OpenPreviousScreen();
    Raise(EventManager::Events().OnGameUnPaused());
}

void GameManager::OnApplicationPause(bool appPaused) {
    // While the game itself is paused, neither leaving the application nor returning to it is
    // announced.
    if (paused) return;
    Raise(appPaused ? EventManager::Events().OnAppPaused() : EventManager::Events().OnAppUnPaused());
}

void GameManager::ChangeTimeScale(float timeScale, float fadeDuration, float duration, std::function<bool()> condition,
                                  bool resetToDefault) {
    // One change runs at a time: a new call cuts off the previous one wherever it stands.
    if (changeTimeScaleCo) StopCoroutine(changeTimeScaleCo);
    changeTimeScaleCo = {};
    // With neither a duration nor a condition the new scale simply stays. It is set at once, and
    // the fade and the reset are ignored.
    if (duration == 0 && !condition) {
        engine::Time::SetTimeScale(timeScale);
        return;
    }
    changeTimeScaleCo =
        StartCoroutine(ChangeTimeScaleSequence(timeScale, fadeDuration, duration, std::move(condition), resetToDefault));
}

engine::Routine GameManager::ChangeTimeScaleSequence(float timeScale, float fadeDuration, float duration,
                                                     std::function<bool()> condition, bool resetToDefault) {
    // Read when the sequence begins, so after an interrupted change this can be a value from the
    // middle of its fade. `resetToDefault` returns to 1 instead.
    const float initial = engine::Time::TimeScale();
    const float reset = resetToDefault ? 1.0f : initial;
    if (fadeDuration > 0 && timeScale != initial) {
        float t = 0;
        while (t < 1) {
            // Uses unscaled time, since a fade towards 0 would otherwise slow itself down and
            // never arrive. At 60 frames a second a fade of 0.5 seconds adds 1/30 per frame and
            // takes about 30 frames.
            t += engine::Time::UnscaledDeltaTime() / fadeDuration;
            engine::Time::SetTimeScale(engine::Mathf::Lerp(initial, timeScale, Curves::smooth.Evaluate(t)));
            co_await engine::NextFrame{};
        }
    }
    // The last step of the fade can overshoot 1, so the exact target is set here. It also covers
    // the case without a fade.
    engine::Time::SetTimeScale(timeScale);
    // Real time again, so the length does not stretch with the slowed game. If a condition is
    // given too, it is waited for after this.
    if (duration > 0) co_await engine::WaitForSecondsRealtime{duration};
    if (condition) {
        engine::WaitUntil conditionMet{condition};
        co_await std::move(conditionMet);
    }
    // Without a fade the scale jumps back, which also keeps the division below from dividing by
    // zero.
    if (fadeDuration <= 0) {
        engine::Time::SetTimeScale(reset);
        co_return;
    }
    float t = 0;
    while (t < 1) {
        t += engine::Time::UnscaledDeltaTime() / fadeDuration;
        engine::Time::SetTimeScale(engine::Mathf::Lerp(timeScale, reset, Curves::smooth.Evaluate(t)));
        co_await engine::NextFrame{};
    }
    engine::Time::SetTimeScale(reset);
}

void GameManager::ApplySettings() {
    const Save::SettingsSaveData& settings = Save::SettingsData();
    if (SoundManager* sound = SoundManager::I()) {
        const auto& curve = sound->settings.volumeCurve;
        // Muting overrides the curve with a fixed -80 and leaves the stored volume alone, so the
        // old loudness returns when the sound is switched on again.
        sound->settings.AdjustMusicVolume(settings.musicMuted ? -80.0f : curve.Evaluate(settings.musicVolume));
        sound->settings.AdjustSoundVolume(settings.soundMuted ? -80.0f : curve.Evaluate(settings.soundVolume));
    }
    Quorvane::Vibration::Toggle(settings.hapticsEnabled);
    // Forced, because the saved tier may equal the engine's current one while the frame rate and
    // resolution have not been applied yet.
    ApplyQualityTier(settings.qualityTierIndex, true);
}

void GameManager::ApplyQualityTier(int qualityTierIndex, bool force) {
    if (qualityTierIndex == engine::QualitySettings::GetQualityLevel() && !force) return;
    engine::QualitySettings::SetQualityLevel(qualityTierIndex);
    engine::Application::SetTargetFrameRate(Remotes::Config().TargetFrameRate());
    // Tier 0 runs at 80 percent of the default width and height, the other tiers at full size.
    ChangeResolution(qualityTierIndex != 0 ? 1.0f : 0.8f);
}

// Starts from the default size and not the current one, so repeated changes do not add up.
// Fractions are rounded up: 1179 by 2556 at 0.8 is 943.2 by 2044.8 and becomes 944 by 2045.
std::pair<int, int> GameManager::ResolutionFor(float multiplier) {
    const float w = static_cast<float>(DeviceInfo::defaultResolutionWidth()) * multiplier;
    const float h = static_cast<float>(DeviceInfo::defaultResolutionHeight()) * multiplier;
    return {static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h))};
}

void GameManager::ChangeResolution(float multiplier) {
    const auto [width, height] = ResolutionFor(multiplier);
    ChangeResolution(width, height);
}

void GameManager::ChangeResolution(int width, int height) {
    // Stops the wait for an earlier size, which might never be reported once a new one has been
    // requested.
    if (changeResolutionCo) StopCoroutine(changeResolutionCo);
    changeResolutionCo = StartCoroutine(ChangeResolutionSequence(width, height));
}

engine::Routine GameManager::ChangeResolutionSequence(int width, int height) {
    engine::Screen::SetResolution(width, height, true, DeviceInfo::defaultRefreshRate());
    // The sequence lasts until the screen reports both the new width and the new height, so it is
    // still running while the change is pending.
    engine::WaitUntil reported{[width, height] {
        return engine::Screen::Width() == width && engine::Screen::Height() == height;
    }};
    co_await std::move(reported);
}

QV_TYPE_FIELDS(GameManager)
