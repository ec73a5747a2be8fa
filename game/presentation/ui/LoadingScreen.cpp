/*
 * Covers the game while it loads and fades that cover away and back. Awake makes the cover opaque
 * and starts LoadingBarAnimation, which chases `Progress` frame by frame and picks the message
 * from the fill. The two fade routines then drive the same canvas group, and the one leaving the
 * game also stops the bar and resets it.
 */
#include "presentation/ui/LoadingScreen.h"

#include "engine/assets/TypeRegistry.h"

#include "core/debug/DebugPanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "foundation/Curves.h"
#include "presentation/audio/MusicSystem.h"
#include "presentation/ui/GameUI.h"

constexpr auto LoadingScreen::Fields() {
    using engine::Field;
    using L = LoadingScreen;
    return engine::FieldList(Field("loadingBar", &L::loadingBar), Field("infoText", &L::infoText),
                             Field("debugButton", &L::debugButton), Field("fadeInDuration", &L::fadeInDuration),
                             Field("fadeOutDuration", &L::fadeOutDuration));
}

const char* LoadingScreen::MessageFor(float value) {
    // Tested from the highest threshold down, each one exclusive: 0.85 gives "Spawning Bestagons",
    // while exactly 0.8 still gives "Building Constructions".
    if (value > 0.9f) return "Done";
    if (value > 0.8f) return "Spawning Bestagons";
    if (value > 0.6f) return "Building Constructions";
    if (value > 0.4f) return "Preparing Tools";
    if (value > 0.2f) return "Generating Resources";
    return "Echoing Eternity";
}

void LoadingScreen::Awake() {
    canvasGroup = gameObject()->GetComponent<engine::CanvasGroup>();
    if (engine::CanvasGroup* group = canvasGroup.Get()) {
        // While set, the cover takes the pointer input that would otherwise reach the UI beneath
        // it.
        group->blocksRaycasts = true;
        group->SetAlpha(1);
    }
    if (engine::Button* button = debugButton.Get()) debugBinding = button->onClick.Subscribe([this] { OpenDebugPanel(); });
    if (loadingBarAnimationCo) StopCoroutine(loadingBarAnimationCo);
    loadingBarAnimationCo = StartCoroutine(LoadingBarAnimation(engine::Ref<LoadingScreen>(this)));
}

void LoadingScreen::SetBar(float value) {
    // Kept beside the image's own fill amount, so the animation can still advance when no bar
    // image is assigned.
    fill = value;
    if (engine::Image* bar = loadingBar.Get()) bar->SetFillAmount(value);
}

engine::Routine LoadingScreen::LoadingBarAnimation(engine::Ref<LoadingScreen> screen) {
    screen->SetBar(0);
    while (screen) {
        const float current = screen->loadingBar ? screen->loadingBar->FillAmount() : screen->fill;
        // The routine ends once the bar is full, and only Awake starts it.
        if (current >= 1) {
            screen->SetBar(1);
            co_return;
        }
        // At 60 frames per second the bar moves at most 0.02 a frame, so filling it takes at least
        // about 0.83 s even if `Progress` jumps straight to 1.
        screen->SetBar(engine::Mathf::MoveTowards(current, screen->Progress, 1.2f * engine::Time::DeltaTime()));
        if (engine::Text* text = screen->infoText.Get()) text->SetText(MessageFor(screen->fill));
        co_await engine::NextFrame{};
    }
}

engine::Routine LoadingScreen::FadeIntoGameSequence() {
    engine::Ref<LoadingScreen> self(this);
    if (MusicSystem* music = MusicSystem::I()) music->StartMusic(4.8f);
    engine::CanvasGroup* group = canvasGroup.Get();
    if (group) group->SetAlpha(1);
    float t = 0;
    while (t <= 1) {
        // The screen may be destroyed between frames, so `self` is checked before its members or
        // the group are used.
        if (!self) co_return;
        if (group) group->SetAlpha(Curves::smooth.Evaluate(1 - t));
        // Unscaled time lets the fade run even when game time is paused.
        t += engine::Time::UnscaledDeltaTime() / fadeInDuration;
        co_await engine::NextFrame{};
    }
    if (!self) co_return;
    if (group) {
        // The loop leaves once t passes 1, usually without evaluating the exact end, so the final
        // alpha is set here. Input is let through only now.
        group->SetAlpha(0);
        group->blocksRaycasts = false;
    }
}

engine::Routine LoadingScreen::FadeOutOfGameSequence() {
    engine::Ref<LoadingScreen> self(this);
    if (MusicSystem* music = MusicSystem::I()) music->EndMusic(0.6f);
    // Stopped before the resets below, or the animation could write its message and fill over
    // them.
    if (loadingBarAnimationCo) StopCoroutine(loadingBarAnimationCo);
    if (engine::Text* text = infoText.Get()) text->SetText("");
    engine::CanvasGroup* group = canvasGroup.Get();
    if (group) group->SetAlpha(0);
    Progress = 0;
    SetBar(0);
    float t = 0;
    while (t <= 1) {
        if (!self) co_return;
        if (group) group->SetAlpha(Curves::smooth.Evaluate(t));
        t += engine::Time::UnscaledDeltaTime() / fadeOutDuration;
        co_await engine::NextFrame{};
    }
    if (!self) co_return;
    if (group) {
        // Sets the exact end value, as the last step of the loop may fall short of t = 1.
        group->SetAlpha(1);
        group->blocksRaycasts = true;
    }
}

void LoadingScreen::OpenDebugPanel() {
    if (GameUI* ui = GameUI::I())
        if (::DebugPanel* panel = ui->DebugPanel()) panel->OpenPanel();
}

QV_TYPE_FIELDS(LoadingScreen)
