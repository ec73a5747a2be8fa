#pragma once
// The raft's world button: "Mount" while parked, "Dismount" once the ridden raft stands still.

#include "engine/animation/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "features/vehicles/MountableComponent.h"

class MountableUI : public MountableComponent {
public:
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::GameObject> mountButton;
    engine::Ref<engine::Animator> mountButtonAnimator;
    engine::Ref<engine::Text> mountButtonText;

    void Initialize(Mountable* owner) override;
    // The button's click: leaves a ridden raft, else seats the level's player.
    void Mount();
    void ToggleButtons(bool enable, bool force);

    bool ButtonsEnabled() const { return buttonsEnabled; }

    static constexpr auto Fields();  // listed in MountableUI.cpp
    using FieldsInSource = void;

private:
    void SetText(const char* text);

    bool buttonsEnabled = false;
    engine::Subscription click;
};
