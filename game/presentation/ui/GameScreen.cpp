/*
 * Shows and hides a screen by fading the alpha of its canvas group. Open and Close flip the opened
 * flag and go through StartToggle, which stops the fade in progress before starting the next, so
 * two fades do not write the same alpha. ToggleSequence then steps the alpha once per frame and,
 * after a close, switches the object off.
 */
#include "presentation/ui/GameScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "foundation/Curves.h"
#include "presentation/ui/GameUI.h"

void GameScreen::Initialize() { canvasGroup = gameObject()->GetComponent<engine::CanvasGroup>(); }

void GameScreen::Bind(const engine::Ref<engine::Button>& button, std::function<void()> action) {
    if (engine::Button* b = button.Get()) bindings.push_back(b->onClick.Subscribe(std::move(action)));
}

void GameScreen::StopToggleSequence() {
    toggling = false;
    if (GameUI* ui = GameUI::I(); ui && fade) ui->StopCoroutine(fade);
    fade = {};
}

void GameScreen::StartToggle(int target) {
    StopToggleSequence();
    if (!playToggleSequence) {
        gameObject()->SetActive(target == 1);
        return;
    }
    if (GameUI* ui = GameUI::I())
        fade = ui->StartCoroutine(ToggleSequence(engine::Ref<GameScreen>(this), target));
    else
        gameObject()->SetActive(target == 1);
}

void GameScreen::Open() {
    if (opened) return;
    opened = true;
    toggling = false;
    StartToggle(1);
}

void GameScreen::Close() {
    if (!opened) return;
    opened = false;
    toggling = false;
    StartToggle(0);
}

engine::Routine GameScreen::ToggleSequence(engine::Ref<GameScreen> screen, int target) {
    if (!screen) co_return;
    float t = 0;
    engine::CanvasGroup* group = screen->canvasGroup.Get();
    const bool wasActive = screen->gameObject()->ActiveSelf();
    // A fade that interrupts another starts from the alpha reached so far: closing at 0.6 runs
    // from 0.6 to 0. An inactive object starts from 0.
    const float startAlpha = wasActive && group ? group->Alpha() : 0.0f;
    screen->gameObject()->SetActive(true);
    if (group) group->SetAlpha(startAlpha);
    screen->toggling = true;
    while (t < 1) {
        t += engine::Time::UnscaledDeltaTime() / toggleDurration;
        // The screen can be destroyed between two frames, so the Ref is tested again after each
        // wait.
        if (!screen) co_return;
        if (engine::CanvasGroup* g = screen->canvasGroup.Get())
            g->SetAlpha(engine::Mathf::Lerp(startAlpha, static_cast<float>(target), Curves::easeOut.Evaluate(t)));
        co_await engine::NextFrame{};
    }
    if (!screen) co_return;
    screen->toggling = false;
    if (target == 0) screen->gameObject()->SetActive(false);
}
