#pragma once
// The opaque cover of the game scene while it loads and restarts: a bar that runs toward the
// progress the boot writes (at most 1.2 per second of game time), a message chosen by how full
// the bar is, and the fades into the game and out of it (real time).

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

class LoadingScreen : public engine::Behaviour {
public:
    engine::Ref<engine::Image> loadingBar;
    engine::Ref<engine::Text> infoText;
    engine::Ref<engine::Button> debugButton;
    float fadeInDuration = 0.5f;
    float fadeOutDuration = 0.35f;

    float Progress = 0;
    float Fill() const { return fill; }

    // The message for a fill.
    static const char* MessageFor(float fill);

    engine::Routine FadeIntoGameSequence();
    engine::Routine FadeOutOfGameSequence();
    void OpenDebugPanel();

    engine::CanvasGroup* Group() const { return canvasGroup.Get(); }

    static constexpr auto Fields();  // listed in LoadingScreen.cpp
    using FieldsInSource = void;

protected:
    void Awake() override;

private:
    static engine::Routine LoadingBarAnimation(engine::Ref<LoadingScreen> screen);
    void SetBar(float value);

    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Coroutine loadingBarAnimationCo;
    engine::Subscription debugBinding;
    float fill = 0;
};
