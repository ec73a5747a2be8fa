#pragma once
// The services outside the world that the level, the planet and the portals call: the pending
// spawn point of a change of level (LevelManager::SpawnPointIndex, a static that survives the
// scene reload), the music playlist of the planet type, the change of level and the touch
// controls. Each call goes to the hook set with SetHooks when there is one, else to the default
// in WorldServices.cpp.
//
// TO WIRE (start-up sets the hooks once its services exist):
//   spawnPointIndex -> LevelManager::SpawnPointIndex (read, and reset to -1 by the level)
//   selectPlaylist  -> MusicSystem::I()->SelectPlaylist(planetType)
//   changeLevel     -> GameManager::I()->ChangeLevel(level, planet, spawnPoint, delay)
//   restartScene    -> GameManager::I()->RestartScene(no interstitial, no callback)
//   toggleControls  -> ControlsManager::I()->Toggle(enabled)
//   debugEnvironment  -> the debug profile's environment (null when not set)
//   worldCamera       -> (default: the camera rig's world camera, else the main camera)
//   addLoadingProgress -> GameUI::I()'s loading screen, progress += amount
//   showInfoPopup     -> the popup's InfoPopup::Show(text, no callback)
// Main thread only.

#include "world/level/PlanetType.h"

#include <functional>

#include <string>

namespace engine {
class Camera;
class GameObject;
}
class EnvironmentData;

class WorldServices {
public:
    // Empty members fall back to the defaults.
    struct Hooks {
        std::function<int&()> spawnPointIndex;
        std::function<void(PlanetType)> selectPlaylist;
        std::function<void(int levelIndex, int planetIndex, int spawnPointIndex, float delay)> changeLevel;
        std::function<void()> restartScene;
        std::function<void(bool)> toggleControls;
        std::function<EnvironmentData*()> debugEnvironment;
        std::function<engine::Camera*()> worldCamera;
        std::function<void(float)> addLoadingProgress;
        std::function<void(engine::GameObject* popup, const std::string& text)> showInfoPopup;
    };

    // The spawn point asked for by the last change of level (-1: none). The default is a static
    // of its own, -1 at start.
    static int& SpawnPointIndex();
    // Default: nothing (there is no music yet).
    static void SelectPlaylist(PlanetType planetType);
    // Default: logs the request (there is no game state machine to change level).
    static void ChangeLevel(int levelIndex, int planetIndex, int spawnPointIndex, float delay);
    // Default: logs the request (there is no game state machine to reload the scene).
    static void RestartScene();
    // Default: nothing.
    static void ToggleControls(bool enabled);
    // Default: none.
    static EnvironmentData* DebugEnvironment();
    // Default: the camera rig's world camera, else the main camera (null when there is none).
    static engine::Camera* WorldCamera();
    // Default: nothing.
    static void AddLoadingProgress(float amount);
    // Default: logs the text.
    static void ShowInfoPopup(engine::GameObject* popup, const std::string& text);

    static void SetHooks(Hooks hooks);
    static void ClearHooks() { SetHooks({}); }
};
