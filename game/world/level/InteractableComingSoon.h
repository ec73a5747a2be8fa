#pragma once
// A marker for content that is not there yet: a pawn interacting with it shows its widget, and
// the widget hides again when the interaction ends.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "world/level/ComingSoonUI.h"
#include "world/level/IInteractable.h"

class InteractableComingSoon : public engine::Behaviour, public IInteractable {
public:
    engine::Ref<ComingSoonUI> comingSoonUI;

    engine::GameObject* SceneObject() const override { return gameObject(); }
    void OnInteractionEnter(Pawn*) override {
        if (ComingSoonUI* ui = comingSoonUI.Get()) ui->Show();
    }
    void OnInteractionStay(Pawn*) override {}
    void OnInteractionExit(Pawn*) override {
        if (ComingSoonUI* ui = comingSoonUI.Get()) ui->Hide();
    }

    static constexpr auto Fields();  // listed in InteractableComingSoon.cpp
    using FieldsInSource = void;
};
