/*
 * Keeps a registry of the screens found under the canvas and switches between them. Initialize has
 * to fill the registry before OpenScreen can find a target. OpenScreen remembers the current
 * screen as the previous one, opens the target, closes the others unless told to stack, and tells
 * the music system. OpenPreviousScreen and the rate-us pair build on that one-step history.
 */
#include "presentation/ui/GameUI.h"

#include "engine/assets/TypeRegistry.h"
#include "core/debug/DebugPanel.h"

#include "core/remote/Remotes.h"
#include "core/save/Save.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "foundation/SingleInstance.h"
#include "foundation/Vibration.h"
#include "presentation/audio/MusicSystem.h"
#include "presentation/camera/CameraManager.h"
#include "presentation/ui/GameplayScreen.h"
#include "presentation/ui/LoadingScreen.h"
#include "presentation/ui/MainMenuScreen.h"
#include "presentation/ui/ResourceInventoryScreen.h"

constexpr auto GameUI::Fields() {
    using engine::Field;
    return engine::FieldList(Field("canvas", &GameUI::canvas), Field("canvasRectTransform", &GameUI::canvasRectTransform),
                             Field("uiCamera", &GameUI::uiCamera), Field("debugPanel", &GameUI::debugPanel),
                             Field("overlay", &GameUI::overlay));
}

// The base list comes first, so the inherited type and playToggleSequence are listed together with
// this screen's own fields.
constexpr auto ResourceInventoryScreen::Fields() {
    using engine::Field;
    using S = ResourceInventoryScreen;
    return std::tuple_cat(
        GameScreen::Fields(),
        engine::FieldList(Field("animator", &S::animator), Field("contentRectTransform", &S::contentRectTransform),
                          Field("pagePointerContentRectTransform", &S::pagePointerContentRectTransform),
                          Field("pageCarousel", &S::pageCarousel), Field("previousPageButtonObject", &S::previousPageButtonObject),
                          Field("nextPageButtonObject", &S::nextPageButtonObject), Field("closeButton", &S::closeButton),
                          Field("rowCount", &S::rowCount), Field("columnCount", &S::columnCount), Field("offsetX", &S::offsetX),
                          Field("offsetY", &S::offsetY), Field("cameraOffset", &S::cameraOffset), Field("cameraFov", &S::cameraFov),
                          Field("itemPointTemplate", &S::itemPointTemplate), Field("inventoryItemTemplate", &S::inventoryItemTemplate),
                          Field("inventoryPageTemplate", &S::inventoryPageTemplate),
                          Field("inventoryPagePointerTemplate", &S::inventoryPagePointerTemplate)));
}

GameUI* GameUI::I() { return SingleInstance<GameUI>::Get(); }

void GameUI::Awake() {
    if (!SingleInstance<GameUI>::Claim(this)) return;
}


// Compares with the key stored at registration, not with the screen's present type field. The
// result is also null when the type is registered but its screen has since been destroyed.
GameScreen* GameUI::Screen(GameScreenType type) const {
    for (const auto& [key, screen] : screens)
        if (key == type) return screen.Get();
    return nullptr;
}

bool GameUI::Initialize() {
    if (CameraManager* rig = CameraManager::I()) worldCamera = rig->WorldEngineCamera();
    std::vector<::LoadingScreen*> loading;
    gameObject()->GetComponentsInChildren<::LoadingScreen>(false, loading);
    loadingScreen = loading.empty() ? nullptr : loading.front();

    // Cleared first so that a second call does not meet its own earlier entries and report them as
    // repeated types.
    screens.clear();
    std::vector<GameScreen*> found;
    gameObject()->GetComponentsInChildren<GameScreen>(true, found);
    for (GameScreen* screen : found) {
        // Switched off before the key check, so a screen with a repeated type is hidden too.
        // Screens later in the list are then left untouched, because the loop ends at the repeat.
        screen->gameObject()->SetActive(false);
        if (Screen(screen->type)) {
            engine::Debug::LogErrorFormat("An item with the same key has already been added. Key: {0}",
                                          GameScreenTypeName(screen->type));
            return false;
        }
        // Registered before its Initialize runs, so that call can already look up this screen and
        // the earlier ones through Screen, but not the later ones.
        screens.emplace_back(screen->type, engine::Ref<GameScreen>(screen));
        screen->Initialize();
    }
    // The cast gives null both when the type has no screen and when the screen registered under it
    // is of another class, so the check below covers both cases.
    mainMenuScreen = dynamic_cast<::MainMenuScreen*>(Screen(GameScreenType::MainMenu));
    gameplayScreen = dynamic_cast<::GameplayScreen*>(Screen(GameScreenType::Gameplay));
    resourceInventoryScreen = dynamic_cast<::ResourceInventoryScreen*>(Screen(GameScreenType::ResourceInventory));
    if (engine::Image* image = overlay.Get()) image->SetEnabled(false);
    if (!mainMenuScreen || !gameplayScreen || !resourceInventoryScreen) {
        engine::Debug::LogError("The game canvas needs a main-menu, a gameplay and a resource inventory screen", this);
        return false;
    }
    return true;
}

void GameUI::OpenScreen(GameScreenType screenType, bool forced, bool onTopOfCurrent) {
    GameScreen* current = currentGameScreen.Get();
    // Asking for the current type again does nothing unless forced. A forced call goes on and
    // stores the same screen as both previous and current.
    if (current && current->type == screenType && !forced) return;
    GameScreen* target = Screen(screenType);
    if (!target) {
        engine::Debug::LogErrorFormat("There is no screen of type {0} to open", GameScreenTypeName(screenType));
        return;
    }
    // Set only after the target is known to exist, so a failed request leaves the history as it
    // was.
    previousGameScreen = currentGameScreen;
    // Walk a copy: an Open or Close may change nothing of the registry, but stays safe if it does.
    const auto registry = screens;
    for (const auto& [key, screen] : registry) {
        GameScreen* s = screen.Get();
        if (!s) continue;
        if (key == screenType) {
            // Becomes current before Open runs, so code called from Open already sees it as the
            // current screen. Screens are visited in registration order, so some may close before
            // the target opens and others after it.
            currentGameScreen = s;
            s->Open();
        } else if (!onTopOfCurrent) {
            s->Close();
        }
    }
    if (MusicSystem* music = MusicSystem::I(); music && currentGameScreen)
        music->MusicSystemUpdate(currentGameScreen->type);
}

void GameUI::OpenPreviousScreen() {
    // The call swaps the two history entries: with Gameplay current and MainMenu previous, it
    // leaves MainMenu current and Gameplay previous, so a second call goes back to Gameplay.
    if (GameScreen* previous = previousGameScreen.Get()) OpenScreen(previous->type, false, false);
}

void GameUI::CloseCurrentScreen() {
    if (GameScreen* current = currentGameScreen.Get()) {
        current->Close();
        // The previous entry is kept, so OpenPreviousScreen can still bring back the screen shown
        // before the closed one.
        currentGameScreen = nullptr;
    }
}

void GameUI::ClickFeedback(SoundManager::ButtonType type, bool hapticFeedback) {
    if (SoundManager* sound = SoundManager::I()) sound->ButtonClick(type);
    if (hapticFeedback) Quorvane::Vibration::Vibrate(Quorvane::HapticTypes::LightImpact);
}

bool GameUI::IsPointerOverUI() {
    engine::EventSystem& events = engine::EventSystem::Current();
    if (engine::Input::TouchCount() > 0) {
        // Only the first touch is tested by its finger id. One that has ended or was cancelled
        // falls through to the general pointer test, as does one that is not over the UI.
        const engine::Touch touch = engine::Input::GetTouch(0);
        const bool down = touch.phase == engine::TouchPhase::Began || touch.phase == engine::TouchPhase::Moved ||
                          touch.phase == engine::TouchPhase::Stationary;
        if (down && events.IsPointerOverGameObject(touch.fingerId)) return true;
    }
    return events.IsPointerOverGameObject();
}

void GameUI::ShowRateUs() {
    // The cooldown is set even when the screen is not available and nothing opens.
    Remotes::SetInterstitialCooldown(Remotes::Config().rateUsInterstitialBlock);
    // Stacked on top, so the screen below is not closed and becomes the previous one.
    if (Save::GameData().RateUsAvailable()) OpenScreen(GameScreenType::RateUs, false, true);
}

void GameUI::CloseRateUs() {
    if (GameScreen* current = currentGameScreen.Get()) current->gameObject()->SetActive(false);
    // ShowRateUs left the screen below open, so it only has to become current again.
    currentGameScreen = previousGameScreen;
}

QV_TYPE_FIELDS(GameUI)
QV_TYPE_FIELDS(ResourceInventoryScreen)
