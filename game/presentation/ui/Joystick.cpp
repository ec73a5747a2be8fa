/*
 * Places the joystick under a touch and fades it in and out with a single coroutine. Activate and
 * UpdatePosition convert viewport points to canvas units and push `deactivationTime` forward;
 * ActivationSequence waits for that time to pass before fading out. `active` is true from the
 * start of the fade-in until the fade-out begins.
 */
#include "presentation/ui/Joystick.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "foundation/Curves.h"
#include "presentation/ui/GameUI.h"

void Joystick::Awake() {
    if (GameUI* ui = GameUI::I())
        if (engine::RectTransform* canvas = ui->CanvasRectTransform()) {
            const engine::Rect r = canvas->rect();
            canvasSize = engine::Vector3{r.width, r.height, 0};
        }
}

void Joystick::OnEnable() {
    // Starts every enable hidden and idle, whatever state a sequence was in before.
    active = false;
    if (activation) StopCoroutine(activation);
    activation = {};
    SetAlpha(0);
}

float Joystick::Alpha() const {
    const engine::CanvasGroup* group = canvasGroup.Get();
    return group ? group->Alpha() : 0;
}

void Joystick::SetAlpha(float value) {
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(value);
}

engine::Vector2 Joystick::CanvasPoint(engine::Vector3 viewport) const {
    // On a canvas 1000 units wide, viewport x 0 gives -500, 0.5 gives 0 and 0.75 gives 250.
    return {canvasSize.x * viewport.x - canvasSize.x / 2, canvasSize.y * viewport.y - canvasSize.y / 2};
}

void Joystick::Activate(engine::Vector3 viewportPosition) {
    const engine::Vector2 p = CanvasPoint(viewportPosition);
    if (engine::RectTransform* knob = knobRect.Get()) knob->SetAnchoredPosition(p);
    if (engine::RectTransform* base = backgroundRect.Get()) base->SetAnchoredPosition(p);
    deactivationTime = engine::Time::Time() + deactivationDelay;
    // While active, a new touch only moves the stick and its deadline. During a fade-out `active`
    // is already false, so the old sequence is stopped and a new one fades in from the current
    // alpha.
    if (!active) {
        if (activation) StopCoroutine(activation);
        activation = {};
        if (gameObject()->ActiveInHierarchy()) activation = StartCoroutine(ActivationSequence(engine::Ref<Joystick>(this)));
    }
}

void Joystick::UpdatePosition(engine::Vector3 viewportPosition) {
    const engine::Vector2 p = CanvasPoint(viewportPosition);
    engine::RectTransform* base = backgroundRect.Get();
    engine::RectTransform* knob = knobRect.Get();
    if (base && knob) {
        const engine::Vector2 origin = base->AnchoredPosition();
        // The base stays put and the offset is shortened: with a range of 50, an offset of (60,
        // 80) becomes (30, 40).
        knob->SetAnchoredPosition(origin + engine::Vector2::ClampMagnitude(p - origin, knobRange));
    }
    deactivationTime = engine::Time::Time() + deactivationDelay;
}

// Static and holding a Ref, because the joystick can be destroyed while the routine is suspended;
// it is checked again after each wait.
engine::Routine Joystick::ActivationSequence(engine::Ref<Joystick> stick) {
    stick->active = true;
    float from = stick->Alpha();
    float t = 0;
    while (t < 1) {
        t += engine::Time::DeltaTime() / stick->fadeDuration;
        stick->SetAlpha(engine::Mathf::Lerp(from, 1, Curves::smooth.Evaluate(t)));
        co_await engine::NextFrame{};
        if (!stick) co_return;
    }
    // The deadline is read afresh at each check, so with a delay of 1 a touch update at 10.6 s
    // holds the stick until 11.6 s.
    engine::WaitUntil released{[stick] { return !stick || engine::Time::Time() > stick->deactivationTime; }};
    co_await released;
    if (!stick) co_return;
    stick->active = false;
    from = stick->Alpha();
    t = 0;
    while (t < 1) {
        t += engine::Time::DeltaTime() / stick->fadeDuration;
        stick->SetAlpha(engine::Mathf::Lerp(from, 0, Curves::smooth.Evaluate(t)));
        co_await engine::NextFrame{};
        if (!stick) co_return;
    }
    stick->activation = {};
}
