/*
 * Runs the hand-over from the first scene to the game scene. Awake applies the device tier's
 * settings first, so they are in force before the coroutine starts loading. The coroutine then
 * waits twice: until the load is nearly complete, and, once activation is allowed, until it is
 * done.
 */
#include "core/LoadingScene.h"

#include "engine/assets/TypeRegistry.h"

#include "core/DeviceInfo.h"
#include "core/GameManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/QualitySettings.h"

void LoadingScene::Awake() {
    SetQualitySettings();
    StartCoroutine(LoadGameSceneSequence());
}

void LoadingScene::SetQualitySettings() {
    const DeviceInfo::DeviceTier tier = DeviceInfo::deviceTier();
    engine::QualitySettings::SetQualityLevel(static_cast<int>(tier));
    engine::QualitySettings::SetAntiAliasing(0);
    if (tier == DeviceInfo::DeviceTier::High) {
        engine::Application::SetTargetFrameRate(60);
        // The fixed step is the inverse of the target rate, so one step covers one frame: 1/60 s
        // here, 1/30 s below.
        engine::Time::SetFixedDeltaTime(0.016666668f);
    } else {
        engine::Application::SetTargetFrameRate(30);
        engine::Time::SetFixedDeltaTime(0.033333335f);
    }
}

engine::Routine LoadingScene::LoadGameSceneSequence() {
    engine::Scene* first = engine::SceneManager::GetActiveScene();
    // Taken before the first wait, because the active scene is a different one by the time this
    // name is needed.
    const std::string firstName = first ? first->Name() : std::string();
    auto load = engine::SceneLoader::LoadSceneAsync(GameManager::GAME_SCENE, engine::LoadSceneMode::Additive, false);
    engine::WaitUntil documentRead{[load] { return load.IsDone() || load.Progress() >= 0.9f; }};
    co_await std::move(documentRead);
    load.SetAllowSceneActivation(true);
    engine::WaitUntil sceneMade{[load] { return load.IsDone(); }};
    co_await std::move(sceneMade);
    if (engine::Scene* game = load.GetScene()) engine::SceneManager::SetActiveScene(game);
    // Comes after the switch of active scene; the name is empty when no scene was active at the
    // start.
    if (!firstName.empty()) engine::SceneLoader::UnloadSceneAsync(firstName);
}

QV_TYPE_FIELDS(LoadingScene)
