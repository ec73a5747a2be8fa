/*
 * Runs the pause screen: wires its buttons, freezes the world into a picture behind them and
 * undoes that on close. Open starts OpenSequence, which waits until the screen stops toggling and
 * then calls TakeBackdrop; that renders the world camera once into a texture, hands the sprite to
 * the overlay image taken from GameUI and turns the camera off. Close turns the camera back on and
 * frees the picture. Back, resume and restart act through GameManager and do not call Close
 * themselves.
 */
#include "presentation/ui/PauseScreen.h"

#include "engine/assets/TypeRegistry.h"

#include "core/GameManager.h"
#include "core/debug/DebugPanel.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "presentation/camera/CameraManager.h"
#include "presentation/ui/GameUI.h"

constexpr auto PauseScreen::Fields() {
    using engine::Field;
    using P = PauseScreen;
    // The base screen's fields come first; overlay and worldCamera are left out because Initialize
    // finds them at run time.
    return std::tuple_cat(GameScreen::Fields(),
                          engine::FieldList(Field("backButton", &P::backButton), Field("resumeButton", &P::resumeButton),
                                            Field("restartButton", &P::restartButton), Field("debugButton", &P::debugButton)));
}

void PauseScreen::Initialize() {
    GameScreen::Initialize();
    overlay = GameUI::I()->Overlay();
    if (CameraManager* rig = CameraManager::I()) worldCamera = rig->WorldEngineCamera();
    Bind(backButton, [this] { BackButton(); });
    Bind(resumeButton, [this] { ResumeButton(); });
    Bind(restartButton, [this] { RestartButton(); });
    Bind(debugButton, [this] { OpenDebugPanel(); });
}

void PauseScreen::Open() {
    GameScreen::Open();
    StartCoroutine(OpenSequence(engine::Ref<PauseScreen>(this)));
}

engine::Routine PauseScreen::OpenSequence(engine::Ref<PauseScreen> screen) {
    // The wait also ends when the screen is destroyed, since the reference then tests false; hence
    // the second test before the backdrop is taken.
    engine::WaitWhile fadedIn{[screen] { return screen && screen->Toggling(); }};
    co_await std::move(fadedIn);
    if (screen) screen->TakeBackdrop();
}

void PauseScreen::TakeBackdrop() {
    engine::Camera* camera = worldCamera.Get();
    const int width = engine::Screen::Width();
    const int height = engine::Screen::Height();
    if (camera && width > 0 && height > 0) {
        // Reading the pixels needs this target active, so the previous one is remembered and put
        // back afterwards.
        engine::RenderTexture* remembered = engine::RenderTexture::Active();
        auto target = std::make_unique<engine::RenderTexture>(width, height, 24);
        camera->targetTexture = target.get();
        camera->Render();
        engine::RenderTexture::SetActive(target.get());
        // Cleared so the camera keeps no pointer to the target, which is destroyed at the end of
        // this block.
        camera->targetTexture = nullptr;
        auto texture = std::make_unique<engine::Texture2D>(width, height, engine::TextureFormat::RGB24, false);
        texture->ReadPixels(engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), 0, 0);
        texture->Apply();
        engine::RenderTexture::SetActive(remembered);
        target->Release();
        backdropSprite = engine::Sprite::Create(texture.get(),
                                                engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)),
                                                engine::Vector2{0, 0});
        // Moving the pointer leaves the texture at the same address, so the sprite made from it
        // above stays valid.
        backdropTexture = std::move(texture);
        camera->SetEnabled(false);
    }
    if (engine::Image* image = overlay.Get()) {
        image->SetEnabled(true);
        image->sprite = backdropSprite.get();
    }
}

void PauseScreen::Close() {
    GameScreen::Close();
    if (engine::Camera* camera = worldCamera.Get()) camera->SetEnabled(true);
    if (engine::Image* image = overlay.Get()) {
        image->SetEnabled(false);
        // Detached before the sprite it points to is destroyed; the sprite in turn goes before its
        // texture.
        image->sprite = nullptr;
    }
    backdropSprite.reset();
    backdropTexture.reset();
}

void PauseScreen::BackButton() {
    GameUI::I()->ClickFeedback(SoundManager::ButtonType::Back, true);
    if (GameManager* manager = GameManager::I()) manager->Unpause();
}

void PauseScreen::ResumeButton() {
    GameUI::I()->ClickFeedback(SoundManager::ButtonType::Default, true);
    if (GameManager* manager = GameManager::I()) manager->Unpause();
}

void PauseScreen::RestartButton() {
    GameUI::I()->ClickFeedback(SoundManager::ButtonType::Default, true);
    if (GameManager* manager = GameManager::I()) manager->RestartScene("", nullptr);
}

void PauseScreen::OpenDebugPanel() {
    if (::DebugPanel* panel = GameUI::I()->DebugPanel()) panel->OpenPanel();
}

QV_TYPE_FIELDS(PauseScreen)
