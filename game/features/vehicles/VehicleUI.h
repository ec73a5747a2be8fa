#pragma once
// The ship's world button: "SAIL" with the fare, red while the fare is not held. The button
// hides with its animation at once and is switched off half a second later.

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/math/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "features/economy/ResourceInfo.h"
#include "foundation/AnimatorEventHandler.h"

class Vehicle;

class VehicleUI : public engine::Behaviour {
public:
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Animator> animator;
    engine::Ref<AnimatorEventHandler> animatorEventHandler;
    engine::Ref<engine::GameObject> infoPopup;  // shown when the fare cannot be paid
    engine::Ref<engine::GameObject> travelButtonObject;
    engine::Ref<engine::Animator> travelButtonAnimator;
    engine::Ref<engine::Text> travelTitleText;
    engine::Ref<engine::Text> travelCostText;
    engine::Color enoughResourcesColor = engine::Color::Green();
    engine::Color notEnoughResourcesColor = engine::Color::Red();

    virtual void Initialize(Vehicle* owner);
    // Reads the fare and whether the saved inventory holds it.
    virtual void UpdateProducts();
    void UpdateButtons();
    void ToggleButtons(bool enable, bool force);
    // The button's click.
    void MoveButton();

    bool ButtonsEnabled() const { return buttonsEnabled; }
    bool ResourcesAvailable() const { return resourcesAvailable; }

    static constexpr auto Fields();  // listed in VehicleUI.cpp
    using FieldsInSource = void;

protected:
    void OnEnable() override;

private:
    int HeldAmount() const;

    bool initialized = false;
    bool buttonsEnabled = false;
    bool resourcesAvailable = false;
    engine::Coroutine pendingHide;
    engine::Ref<engine::Behaviour> pendingHideOwner;
    ResourceInfo requirements;
    engine::Ref<Vehicle> vehicle;
    engine::Subscription click;
};
