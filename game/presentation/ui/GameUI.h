#pragma once
// The one screen manager of the game scene, on the UI canvas. Every full screen is a child with a
// GameScreen registered under its type; other parts ask GameUI to open a screen by type. The
// history is one screen deep (CurrentGameScreen and PreviousGameScreen). Every change of screen
// ends with the music system choosing the mix for the new current screen.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "presentation/audio/SoundManager.h"
#include "presentation/ui/GameScreenType.h"

#include <utility>
#include <vector>

class DebugPanel;
class GameScreen;
class GameplayScreen;
class LoadingScreen;
class MainMenuScreen;
class ResourceInventoryScreen;

class GameUI : public engine::Behaviour {
public:
    // Authored.
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::RectTransform> canvasRectTransform;
    engine::Ref<engine::Camera> uiCamera;
    engine::Ref<::DebugPanel> debugPanel;
    engine::Ref<engine::Image> overlay;

    static GameUI* I();

    engine::Canvas* Canvas() const { return canvas.Get(); }
    engine::RectTransform* CanvasRectTransform() const { return canvasRectTransform.Get(); }
    engine::Camera* UICamera() const { return uiCamera.Get(); }
    ::DebugPanel* DebugPanel() const { return debugPanel.Get(); }
    engine::Image* Overlay() const { return overlay.Get(); }
    engine::Camera* WorldCamera() const { return worldCamera.Get(); }

    GameScreen* CurrentGameScreen() const { return currentGameScreen.Get(); }
    GameScreen* PreviousGameScreen() const { return previousGameScreen.Get(); }
    ::LoadingScreen* LoadingScreen() const { return loadingScreen.Get(); }
    ::MainMenuScreen* MainMenuScreen() const { return mainMenuScreen.Get(); }
    ::GameplayScreen* GameplayScreen() const { return gameplayScreen.Get(); }
    ::ResourceInventoryScreen* ResourceInventoryScreen() const { return resourceInventoryScreen.Get(); }
    // The registered screen of a type, or null.
    GameScreen* Screen(GameScreenType type) const;
    const std::vector<std::pair<GameScreenType, engine::Ref<GameScreen>>>& Screens() const { return screens; }

    // Builds the registry (once per scene, from the load sequence). False when it stopped at a
    // repeated type or a required screen is missing (logged).
    bool Initialize();
    void OpenScreen(GameScreenType screenType, bool forced = false, bool onTopOfCurrent = false);
    void OpenPreviousScreen();
    void CloseCurrentScreen();
    void ClickFeedback(SoundManager::ButtonType type, bool hapticFeedback);
    // True when the first touch (or else the mouse) is over a UI element.
    static bool IsPointerOverUI();
    void ShowRateUs();
    void CloseRateUs();

    static constexpr auto Fields();  // listed in GameUI.cpp
    using FieldsInSource = void;

protected:
    void Awake() override;

private:
    engine::Ref<engine::Camera> worldCamera;
    std::vector<std::pair<GameScreenType, engine::Ref<GameScreen>>> screens;
    engine::Ref<GameScreen> currentGameScreen;
    engine::Ref<GameScreen> previousGameScreen;
    engine::Ref<::LoadingScreen> loadingScreen;
    engine::Ref<::MainMenuScreen> mainMenuScreen;
    engine::Ref<::GameplayScreen> gameplayScreen;
    engine::Ref<::ResourceInventoryScreen> resourceInventoryScreen;
};
