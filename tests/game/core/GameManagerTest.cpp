// The boot from the first scene to the main menu, the state flows with their events, pause and
// time scale, and the scene reloads, all through the real scenes of the content folder.

#include "boot/BootFixture.h"
#include "core/remote/AdConfig.h"
#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "presentation/audio/MusicSystem.h"
#include "presentation/audio/SoundManager.h"
#include "presentation/camera/CameraManager.h"
#include "presentation/ui/GameScreen.h"
#include "presentation/ui/MainMenuScreen.h"

#include <vector>

namespace qv::test {
namespace {

// A missing GameUI and a GameUI without a current screen both give "None", so tests can ask at any
// moment of the boot.
std::string CurrentScreen() {
    GameScreen* screen = GameUI::I() ? GameUI::I()->CurrentGameScreen() : nullptr;
    return screen ? GameScreenTypeName(screen->type) : "None";
}

// The game state whose camera state the rig entered last (-1 for none).
GameState CameraStateShown() {
    // Each link may be missing while scenes load; a gap ends in the -1 below and fails a
    // comparison instead of crashing.
    const GameCamera* camera = CameraManager::I() ? CameraManager::I()->WorldCamera() : nullptr;
    const CameraState* state = camera ? camera->CurrentCameraState() : nullptr;
    return state ? state->GameStateOf() : static_cast<GameState>(-1);
}

// Records the flow events in the order they are raised (subscribe after the boot replaced the set).
struct EventLog {
    std::vector<std::string> names;
    // Keeps the subscriptions for as long as the log. Declared after names, so the tokens are
    // destroyed first.
    std::vector<engine::Subscription> tokens;
    void Watch(engine::Event<>& event, std::string name) {
        // The listener holds the address of this log, so a log must not be copied or moved once it
        // watches something. The name is captured by value because the parameter ends with the
        // call.
        tokens.push_back(event.Subscribe([this, name] { names.push_back(name); }));
    }
    void WatchFlows() {
        auto& e = EventManager::Events();
        Watch(e.StartGameSequenceStarted(), "StartStarted");
        Watch(e.StartGameSequenceFinished(), "StartFinished");
        Watch(e.GameOverSequenceStarted(), "GameOverStarted");
        Watch(e.GameOverSequenceFinished(), "GameOverFinished");
        Watch(e.LevelCompleteSequenceStarted(), "LevelCompleteStarted");
        Watch(e.LevelCompleteSequenceFinished(), "LevelCompleteFinished");
        Watch(e.ChangeLevelSequenceStarted(), "ChangeLevelStarted");
        Watch(e.ChangeLevelSequenceFinished(), "ChangeLevelFinished");
        Watch(e.OnGamePaused(), "Paused");
        Watch(e.OnGameUnPaused(), "UnPaused");
        Watch(e.OnAppPaused(), "AppPaused");
        Watch(e.OnAppUnPaused(), "AppUnPaused");
    }
};

TEST_F(BootTest, BootWaitsForTheSdkThenStepsTheLoadingBarAndEntersTheMainMenu) {
    Start(R"({"sdk": {"initializeDelay": 0.5}})");
    std::vector<float> progress;
    bool filledBeforeMenu = true;
    for (int i = 0; i < 400; ++i) {
        Step();
        LoadingScreen* loading = GameUI::I() ? GameUI::I()->LoadingScreen() : nullptr;
        // Stops a little short of the 0.5 s delay, so the frame in which the SDK becomes ready is
        // not judged.
        if (engine::Time::Time() < 0.45f) {
            EXPECT_EQ(loading, nullptr) << "the screens wait for the SDK";
        }
        if (!loading) continue;
        // Keeps a value only when it differs from the last, so 0.3, 0.3, 1 is stored as 0.3, 1. It
        // samples once a frame, after the step, so a value overwritten within a frame is not seen.
        if (progress.empty() || progress.back() != loading->Progress) progress.push_back(loading->Progress);
        // An alpha below 1 means that the loading screen has begun to fade; from then on the bar
        // has to be full.
        if (loading->Group()->Alpha() < 1 && loading->Fill() < 1) filledBeforeMenu = false;
    }
    // 0.2 and 0.3 are written in one frame; each prop skin of the level adds its share; 1 once the
    // level is in.
    ASSERT_GE(progress.size(), 2u);
    EXPECT_EQ(progress.front(), 0.3f);
    EXPECT_EQ(progress.back(), 1.0f);
    // Equal neighbours were never stored, so sorted here means that each step is higher than the
    // one before.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_TRUE(filledBeforeMenu);

    GameManager* manager = GameManager::I();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->Loaded());
    EXPECT_EQ(manager->currentGameState, GameState::MainMenu);
    EXPECT_EQ(CurrentScreen(), "MainMenu");
    EXPECT_EQ(CameraStateShown(), GameState::MainMenu);
    EXPECT_EQ(GameUI::I()->MainMenuScreen()->levelText->text(), "行星 1");
    ASSERT_NE(LevelManager::I()->CurrentLevel(), nullptr);
    EXPECT_EQ(LevelManager::I()->CurrentLevel()->gameObject()->name, "ManualLevel_Planet1 (0)");
    EXPECT_TRUE(ControlsManager::I()->IsSetup());
    // The controls are set up during the boot but stay off in the menu; the start of the game
    // switches them on.
    EXPECT_FALSE(ControlsManager::I()->Enabled());
    EXPECT_TRUE(MusicSystem::I()->MusicPlayerEnabled());
    LoadingScreen* loading = GameUI::I()->LoadingScreen();
    EXPECT_EQ(loading->Fill(), 1);
    // The faded screen still exists, and would catch the taps meant for the menu if it went on
    // blocking raycasts.
    EXPECT_FALSE(loading->Group()->blocksRaycasts);
    EXPECT_TRUE(Exists("/SaveData.json"));
    EXPECT_TRUE(Exists("/ItemSaveData.json"));
    EXPECT_FALSE(Exists("/Settings.json")) << "the settings file is first written when the settings change";
    EXPECT_EQ(engine::SceneManager::GetSceneByName("LoadingScene"), nullptr) << "the first scene unloads itself";
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->Name(), "GameScene");
}

TEST_F(BootTest, ALevelThatDoesNotLoadLeavesTheLoadingScreenUp) {
    // Written before Start so that the boot reads it. Both lists name the same unknown level, so
    // neither can supply one in place of the other.
    WriteData("/RemoteSettings.json", R"({"progressionManualLevels": {"manualLevels": [{"k": "Nowhere", "n": 1}]},
        "progressionRemoteLevels": {"remoteLevels": [{"k": "Nowhere", "p": "Nowhere"}]}})");
    // Opened before the boot, since the error is logged during it.
    engine::LogCapture log;
    Start();
    Step(200);
    EXPECT_TRUE(log.Contains("Failed to load level (0)", engine::LogType::Error));
    EXPECT_FALSE(GameManager::I()->Loaded());
    EXPECT_EQ(CurrentScreen(), "None");
    EXPECT_EQ(GameUI::I()->LoadingScreen()->Group()->Alpha(), 1);
}

TEST_F(BootTest, StartGameEntersGameplayAtOnceThenShowsItAndEnablesControls) {
    StartToMainMenu();
    EventLog events;
    events.WatchFlows();
    engine::LogCapture log;
    // The analytics checks below read the log, so the reports have to be written to it.
    Remotes::DEBUG_EVENTS = true;
    GameManager* manager = GameManager::I();
    // The argument delays the screen, not the state. State, first event and reports come within
    // the call, the screen after 1 s, and the controls only in the half second after that, hence
    // the checks at 1.1 s and 1.6 s.
    manager->StartGame(1.0f);
    EXPECT_EQ(manager->currentGameState, GameState::Gameplay);
    EXPECT_EQ(CurrentScreen(), "MainMenu") << "the screen follows after the delay";
    EXPECT_EQ(events.names, (std::vector<std::string>{"StartStarted"}));
    EXPECT_TRUE(log.Contains("[Analytics] Level Started (1)"));
    EXPECT_TRUE(log.Contains("[Analytics] Chunk Started (ManualLevel_Planet1 (0), 1)"));
    // Exact equality works because no frame has passed since the call.
    EXPECT_EQ(manager->LevelStartedTime(), engine::Time::Time());
    StepSeconds(1.1f);
    EXPECT_EQ(CurrentScreen(), "Gameplay");
    EXPECT_EQ(CameraStateShown(), GameState::Gameplay);
    EXPECT_FALSE(ControlsManager::I()->Enabled());
    StepSeconds(0.5f);
    EXPECT_TRUE(ControlsManager::I()->Enabled());
    EXPECT_TRUE(manager->GameStarted());
    EXPECT_EQ(events.names, (std::vector<std::string>{"StartStarted", "StartFinished"}));
    // The state is already Gameplay, so neither event of the flow is raised again.
    manager->StartGame(0);
    Step();
    EXPECT_EQ(events.names.size(), 2u) << "a second start in gameplay is ignored";
}

TEST_F(BootTest, GameOverAndLevelCompleteFlowsReportAndShowTheirScreens) {
    StartPlaying();
    GameManager* manager = GameManager::I();
    EventLog events;
    events.WatchFlows();
    engine::LogCapture log;
    Remotes::DEBUG_EVENTS = true;

    // State, controls and reports change within the call; the screen waits for the 0.5 s and is
    // looked at after 0.6 s.
    manager->GameOver(0.5f);
    EXPECT_EQ(manager->currentGameState, GameState::GameOver);
    EXPECT_FALSE(ControlsManager::I()->Enabled());
    EXPECT_TRUE(log.Contains("[Analytics] Chunk Failed (ManualLevel_Planet1 (0), 1)"));
    EXPECT_TRUE(log.Contains("[Analytics] Level Failed (1, 0)"));
    EXPECT_GT(manager->LevelFailedTime(), 0.9f);
    StepSeconds(0.6f);
    EXPECT_EQ(CurrentScreen(), "GameOver");

    // A level other than 0 makes the step visible: completing moves the current level from 4 to 5
    // and keeps 4 as the previous one.
    Save::GameData().SetLevel(4);
    // Called in the GameOver state, so completing a level does not require Gameplay.
    manager->LevelComplete(0);
    EXPECT_EQ(manager->currentGameState, GameState::LevelComplete);
    EXPECT_TRUE(log.Contains("[Analytics] Level Completed (1, 0)"));
    // Even with a delay of 0 the screen is not there when the call returns; the flow needs frames
    // to finish.
    Step(2);
    EXPECT_EQ(CurrentScreen(), "LevelComplete");
    EXPECT_EQ(Save::GameData().currentLevel, 5);
    EXPECT_EQ(Save::GameData().previousLevel, 4);
    EXPECT_EQ(events.names, (std::vector<std::string>{"GameOverStarted", "GameOverFinished", "LevelCompleteStarted",
                                                      "LevelCompleteFinished"}));
    manager->ChangeLevel(0, 0, 0, 0);
    Step(2);
    EXPECT_EQ(events.names.size(), 4u) << "no change of level from the level-complete state";
}

TEST_F(BootTest, PauseFreezesTimeAndUnpauseRestoresTheScaleAndTheScreen) {
    StartPlaying();
    GameManager* manager = GameManager::I();
    EventLog events;
    events.WatchFlows();
    // Not 1, so that restoring the scale can be told from resetting it to the normal one.
    engine::Time::SetTimeScale(0.5f);
    manager->Pause();
    // The scale is 0 by now. If the second call stored it as the one to restore, Unpause would
    // leave the game frozen.
    manager->Pause();
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    EXPECT_FALSE(ControlsManager::I()->Enabled());
    // Frames go on at a time scale of 0, so the pause screen must not depend on scaled time to
    // appear.
    Step(10);
    EXPECT_EQ(CurrentScreen(), "Pause");
    // The same pair of calls is made here during the pause and again after it. The event list at
    // the end holds one AppPaused and one AppUnPaused, both from the second pair.
    engine::Application::SetPaused(true);
    engine::Application::SetPaused(false);
    manager->Unpause();
    manager->Unpause();
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
    EXPECT_EQ(CurrentScreen(), "Gameplay");
    EXPECT_TRUE(ControlsManager::I()->Enabled());
    engine::Application::SetPaused(true);
    engine::Application::SetPaused(false);
    EXPECT_EQ(events.names, (std::vector<std::string>{"Paused", "UnPaused", "AppPaused", "AppUnPaused"}))
        << "the background while paused raises nothing";
}

TEST_F(BootTest, RestartReloadsTheGameSceneAndKeepsTheServicesThatLiveAcrossIt) {
    // The interstitial is set to fail, which shows that the restart and its callback do not depend
    // on an ad being shown.
    StartToMainMenu(R"({"sdk": {"initializeDelay": 0, "interstitial": "failed"}})");
    GameManager* first = GameManager::I();
    // Ids are kept because the reload destroys the object behind first, and a new manager could be
    // given the same address.
    const int firstId = first->GetInstanceID();
    const int assets = AssetManager::I()->GetInstanceID();
    const int sound = SoundManager::I()->GetInstanceID();
    const int music = MusicSystem::I()->GetInstanceID();
    first->StartGame(0);
    StepSeconds(1);
    // Leaves the time scale at 0, so the later check for 1 shows that the restart puts it back.
    first->Pause();
    int callbacks = 0;
    first->RestartScene(AdConfig::AD_INTERSTITIAL_LEVEL_FAILED, [&callbacks] { ++callbacks; });
    // Comes while the first restart is under way: neither its callback nor a second ad request may
    // follow.
    first->RestartScene("", [&callbacks] { ++callbacks; });
    // Between the two scenes there may be no manager at all, so the pointer is tested before the
    // id.
    ASSERT_TRUE(RunUntil([firstId] { return GameManager::I() && GameManager::I()->GetInstanceID() != firstId; }));
    EXPECT_EQ(callbacks, 1) << "a second restart is ignored";
    const auto& requests = boot->Platform().Sdk().Ads().Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].placement, "ad_interstitial_level_failed");
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    // A second wait, because the new manager exists before its level is loaded.
    ASSERT_TRUE(RunUntil([] { return GameManager::I()->Loaded(); }));
    GameManager* second = GameManager::I();
    EXPECT_EQ(second->currentGameState, GameState::MainMenu);
    EXPECT_FALSE(second->paused);
    EXPECT_FALSE(second->GameStarted());
    // Equal ids mean the very same objects, not new ones of the same kind.
    EXPECT_EQ(AssetManager::I()->GetInstanceID(), assets);
    EXPECT_EQ(SoundManager::I()->GetInstanceID(), sound);
    EXPECT_EQ(MusicSystem::I()->GetInstanceID(), music);
    EXPECT_EQ(CurrentScreen(), "MainMenu");
}

TEST_F(BootTest, ChangeLevelStoresTheLevelAndSpawnPointThenReloads) {
    StartToMainMenu();
    // Not 0, so that keeping the planet can be told from falling back to the first one.
    Save::GameData().SetPlanet(2);
    GameManager* first = GameManager::I();
    const int firstId = first->GetInstanceID();
    EventLog events;
    events.WatchFlows();
    // Asks for level 0, a planet of -1, which means no change, and spawn point 3.
    first->ChangeLevel(0, -1, 3, 0.25f);
    EXPECT_EQ(first->currentGameState, GameState::MainMenu) << "the flow leaves the state alone";
    ASSERT_TRUE(RunUntil([firstId] { return GameManager::I() && GameManager::I()->GetInstanceID() != firstId; }));
    EXPECT_EQ(events.names, (std::vector<std::string>{"ChangeLevelStarted", "ChangeLevelFinished"}));
    EXPECT_EQ(Save::GameData().currentPlanet, 2) << "a negative planet keeps the planet";
    EXPECT_EQ(Save::GameData().currentLevel, 0);
    ASSERT_TRUE(RunUntil([] { return GameManager::I()->Loaded(); }));
    EXPECT_EQ(LevelManager::I()->CurrentLevel()->SpawnPointIndex(), 3) << "the reloaded level took the spawn point";
    // The loaded level has used up the static value. Were it still 3, the next load would start at
    // that spawn point too.
    EXPECT_EQ(LevelManager::SpawnPointIndex(), -1);
}

TEST_F(BootTest, ChangeTimeScaleSetsAtOnceOrFadesHoldsAndFadesBack) {
    StartToMainMenu();
    GameManager* manager = GameManager::I();
    // With a duration of 0 and no condition the 0.5 s fade is skipped as well: the scale is 0.2
    // before a frame has passed.
    manager->ChangeTimeScale(0.2f, 0.5f, 0, nullptr, true);
    EXPECT_EQ(engine::Time::TimeScale(), 0.2f);
    StepSeconds(3);
    EXPECT_EQ(engine::Time::TimeScale(), 0.2f) << "no duration and no condition: it never returns";

    // The change above never ends by itself, so the scale is put back by hand to give the next one
    // a known value to return to.
    engine::Time::SetTimeScale(1);
    // Fades for 0.5 s, holds for 2 s and fades back for 0.5 s. The checks fall at 0.25 s in the
    // first fade, 0.75 s in the hold, 2.75 s in the second fade and 3.35 s after the end.
    manager->ChangeTimeScale(0.2f, 0.5f, 2, nullptr, true);
    StepSeconds(0.25f);
    EXPECT_GT(engine::Time::TimeScale(), 0.2f);
    EXPECT_LT(engine::Time::TimeScale(), 1.0f);
    StepSeconds(0.5f);
    EXPECT_EQ(engine::Time::TimeScale(), 0.2f);
    StepSeconds(2.0f);
    EXPECT_GT(engine::Time::TimeScale(), 0.2f) << "fading back after the hold";
    StepSeconds(0.6f);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

    // The same scale as now: no fade in, but the fade out still runs (back to the scale at the call).
    manager->ChangeTimeScale(1.0f, 0.5f, 0, [] { return true; }, false);
    Step();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(BootTest, QualityTierSetsFrameRateAndResolutionOnlyWhenItChangesOrIsForced) {
    engine::Screen::SetDisplay({1080, 2340, 60});
    StartToMainMenu(R"({"sdk": {"initializeDelay": 0}})");
    GameManager* manager = GameManager::I();
    // Forced, so that the settings are written even if the boot has already chosen tier 0.
    manager->ApplyQualityTier(0, true);
    // The new resolution is read only after a frame, as a change of resolution does not take
    // effect within the call.
    Step();
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
    // Tier 0 renders at 0.8 of the display: 1080 becomes 864 and 2340 becomes 1872.
    EXPECT_EQ(engine::Screen::Width(), 864);
    EXPECT_EQ(engine::Screen::Height(), 1872);
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
    // Both tiers set 60, so a different value is planted here to show whether the next call writes
    // anything.
    engine::Application::SetTargetFrameRate(30);
    manager->ApplyQualityTier(0, false);
    EXPECT_EQ(engine::Application::TargetFrameRate(), 30) << "the current tier without force changes nothing";
    // A new tier needs no force: the planted 30 gives way to 60 and the width returns to the full
    // 1080.
    manager->ApplyQualityTier(1, false);
    Step();
    EXPECT_EQ(engine::Screen::Width(), 1080);
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
}

}  // namespace
}  // namespace qv::test
