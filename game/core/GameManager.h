#pragma once
// The single manager of the game scene. Its load sequence starts every service, loads the three
// save records and the level, and enters the main menu. It owns the game state and runs the flows
// between states (start game, game over, level complete, change level), pauses and resumes,
// reloads the game scene, changes the time scale over time and applies the saved settings.
// Every restart and change of level reloads "GameScene", so a fresh manager runs the load
// sequence again.

#include "core/GameState.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/io/RecordField.h"

class Level;

#include <functional>
#include <string>
#include <vector>

class GameManager : public engine::Behaviour {
public:
    static constexpr const char* GAME_SCENE = "GameScene";

    GameState currentGameState = GameState::MainMenu;
    bool paused = false;
    engine::Ref<engine::Transform> trashHolder;
    engine::Ref<engine::Transform> effectHolder;
    std::vector<engine::Ref<engine::Transform>> unparentOnAwake;

    static GameManager* I();

    float LevelStartedTime() const { return levelStartedTime; }
    float LevelFailedTime() const { return levelFailedTime; }
    float LevelCompletedTime() const { return levelCompletedTime; }
    bool GameStarted() const { return gameStarted; }
    bool Restarting() const { return restarting; }
    // True once the load sequence has entered the main menu; false after it stopped on a level
    // that did not load.
    bool Loaded() const { return loaded; }
    // The loaded level of this scene, or null.
    Level* LoadedLevel() const { return loadedLevel.Get(); }

    void SetGameState(GameState gameState, bool visual, bool force);
    void StartGame(float delay);
    void GameOver(float delay);
    void LevelComplete(float delay);
    void ChangeLevel(int levelIndex, int planetIndex, int spawnPointIndex, float delay);
    void Pause();
    void Unpause();
    void RestartScene(const std::string& interstitial, std::function<void()> callback);
    void ApplySettings();
    void ApplyQualityTier(int qualityTierIndex, bool force);
    void ChangeTimeScale(float timeScale, float fadeDuration, float duration, std::function<bool()> condition,
                         bool resetToDefault);

    // ceil(default width x multiplier) by ceil(default height x multiplier), in single precision.
    static std::pair<int, int> ResolutionFor(float multiplier);

    static constexpr auto Fields();  // listed in GameManager.cpp
    using FieldsInSource = void;

protected:
    void Awake() override;
    void OnApplicationPause(bool appPaused) override;

private:
    static engine::Routine LoadGameSequence(engine::Ref<GameManager> self);
    static engine::Routine StartGameSequence(engine::Ref<GameManager> self, float delay);
    static engine::Routine GameOverSequence(engine::Ref<GameManager> self, float delay);
    static engine::Routine LevelCompleteSequence(engine::Ref<GameManager> self, float delay);
    static engine::Routine ChangeLevelSequence(engine::Ref<GameManager> self, int levelIndex, int planetIndex,
                                               int spawnPointIndex, float delay);
    static engine::Routine RestartSceneSequence(engine::Ref<GameManager> self, std::string interstitial,
                                                std::function<void()> callback);
    static engine::Routine ChangeTimeScaleSequence(float timeScale, float fadeDuration, float duration,
                                                   std::function<bool()> condition, bool resetToDefault);
    static engine::Routine ChangeResolutionSequence(int width, int height);
    void ChangeResolution(float multiplier);
    void ChangeResolution(int width, int height);
    void LoadGame();
    void ControlsOff();
    // Controls off, the debug timer stopped, the play time and the completion reports.
    void ReportLevelCompleted();
    void SetDebugTimer(float time);

    bool restarting = false;
    bool loaded = false;
    float prevTimeScale = 1;
    engine::Coroutine changeTimeScaleCo;
    engine::Coroutine changeResolutionCo;
    float levelStartedTime = 0;
    float levelFailedTime = 0;
    float levelCompletedTime = 0;
    bool gameStarted = false;
    engine::Ref<Level> loadedLevel;
};
