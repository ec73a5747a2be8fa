#pragma once
// The pause screen: back, resume and restart, the debug panel's button, and a frozen picture of
// the world as its backdrop. While it is open the world camera is off, so nothing of the world is
// drawn during the pause; the picture is taken once per opening.

#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "presentation/ui/GameScreen.h"

#include <memory>

class PauseScreen : public GameScreen {
public:
    engine::Ref<engine::Button> backButton;
    engine::Ref<engine::Button> resumeButton;
    engine::Ref<engine::Button> restartButton;
    engine::Ref<engine::Button> debugButton;

    void Initialize() override;
    void Open() override;
    void Close() override;

    void BackButton();
    void ResumeButton();
    void RestartButton();
    void OpenDebugPanel();

    engine::Sprite* Backdrop() const { return backdropSprite.get(); }

    static constexpr auto Fields();  // listed in PauseScreen.cpp
    using FieldsInSource = void;

private:
    static engine::Routine OpenSequence(engine::Ref<PauseScreen> screen);
    void TakeBackdrop();

    engine::Ref<engine::Image> overlay;
    engine::Ref<engine::Camera> worldCamera;
    std::unique_ptr<engine::Texture2D> backdropTexture;
    std::unique_ptr<engine::Sprite> backdropSprite;
};
