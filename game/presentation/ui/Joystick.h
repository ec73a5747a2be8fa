#pragma once
// The on-screen joystick: it appears where a finger goes down (its base and knob jump there), its
// knob follows the finger within `knobRange` canvas units of the base, and it fades out
// `deactivationDelay` seconds of game time after the last touch update. Positions come in as
// viewport fractions and are placed in canvas units around the canvas centre.

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/math/Vector3.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

class Joystick : public engine::Behaviour {
public:
    // Authored.
    engine::Ref<engine::RectTransform> backgroundRect;
    engine::Ref<engine::RectTransform> knobRect;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    float knobRange = 1;
    float fadeDuration = 0.5f;
    float deactivationDelay = 1;

    void Activate(engine::Vector3 viewportPosition);
    void UpdatePosition(engine::Vector3 viewportPosition);

    bool Active() const { return active; }
    float DeactivationTime() const { return deactivationTime; }
    engine::Vector3 CanvasSize() const { return canvasSize; }

    static constexpr auto Fields();  // listed in BootTypeFields.cpp
    using FieldsInSource = void;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    static engine::Routine ActivationSequence(engine::Ref<Joystick> stick);
    engine::Vector2 CanvasPoint(engine::Vector3 viewportPosition) const;
    float Alpha() const;
    void SetAlpha(float value);

    bool active = false;
    float deactivationTime = 0;
    engine::Coroutine activation;
    engine::Vector3 canvasSize;
};
