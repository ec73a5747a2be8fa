/*
 * Declares a panel that reads its figures from one Construction: Initialize binds that owner and
 * draws once, UpdateRequirementsUI redraws on demand, and OnEnable redraws when the panel is
 * switched on again.
 */
#pragma once
// A construction's world panel: the current stage's delivered and required amounts per resource.

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/AnimatorEventHandler.h"

#include <string>

class Construction;

class ConstructionUI : public engine::Behaviour {
public:
    // Seconds between the hide trigger and switching the object off, leaving the animation time to
    // play.
    static constexpr float HIDE_DELAY = 0.2f;

    engine::Ref<engine::Animator> animator;
    engine::Ref<AnimatorEventHandler> animatorEventHandler;
    engine::Ref<engine::RectTransform> requirementsRect;
    engine::Ref<engine::Text> requirementsText;
    // Height per listed resource, added to requirementsPadding: with the defaults, two rows give
    // 100 + 2 * 200 = 500.
    float requirementsRowSize = 200;
    float requirementsPadding = 100;

    engine::Ref<Construction> construction;  // set by the construction's set-up
    // Set after the first draw; until then OnEnable does nothing.
    bool initialized = false;

    void Initialize(Construction* construction);
    void UpdateRequirementsUI();

    engine::RectTransform* RequirementsRect() const { return requirementsRect.Get(); }
    engine::Text* RequirementsText() const { return requirementsText.Get(); }
    engine::Animator* Animator() const { return animator.Get(); }
    AnimatorEventHandler* GetAnimatorEventHandler() const { return animatorEventHandler.Get(); }

    static constexpr auto Fields();  // listed in ConstructionUI.cpp
    using FieldsInSource = void;

protected:
    void OnEnable() override;
};
