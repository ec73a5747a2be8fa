#pragma once
// The small world widget of a coming-soon marker: shown and hidden by its animator's triggers,
// with a button that pops up one of six teasing messages, picked at random.

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "foundation/AnimatorEventHandler.h"

#include <array>
#include <string_view>

class ComingSoonUI : public engine::Behaviour {
public:
    static constexpr std::array<std::string_view, 6> MESSAGES = {
        "Chill Out", "Patience, please!", "Stop it", "Hold on..", "We are working on it", "It's coming!"};

    engine::Ref<engine::GameObject> comingSoonInfoPopup;  // the popup the button shows its message in
    engine::Ref<engine::Animator> comingSoonAnimator;
    engine::Ref<AnimatorEventHandler> comingSoonAnimatorEventHandler;  // authored; not used by the code

    // Triggers SHOW when the widget is showing already, else activates it.
    void Show();
    void Hide();
    // Shows one of the messages (one random pick) in the popup; returns it.
    std::string_view ComingSoonButton();

    static constexpr auto Fields();  // listed in ComingSoonUI.cpp
    using FieldsInSource = void;
};
