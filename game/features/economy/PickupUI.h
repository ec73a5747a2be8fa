#pragma once
// A loot pile's world UI: the products label and, for a pile collected through an ad, the ad
// button and the popup shown when the ad fails.

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/ui/Text.h"

class Pickup;

class PickupUI : public engine::Behaviour {
public:
    static constexpr float PRODUCTS_LABEL_DISABLE_DELAY = 0.4f;

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Text> productsText;
    engine::Ref<engine::GameObject> disableProductsLabelOnEnter;  // optional
    engine::Ref<engine::GameObject> pickupAdButton;
    engine::Ref<engine::Text> pickupAdButtonTitleText;
    engine::Ref<engine::Animator> pickupAdAnimator;
    engine::Ref<engine::GameObject> pickupAdInfoPopup;

    virtual void Initialize(Pickup* pickup);
    virtual void UpdateProducts();
    virtual void ToggleProducts(bool enable, bool force);
    void ToggleButtons(bool enable, bool force);
    void UpdateButtons();
    // Bound to the ad button.
    void PickupAdButton();

    bool ProductsEnabled() const { return productsEnabled; }
    bool ButtonsEnabled() const { return buttonsEnabled; }

    static constexpr auto Fields();  // listed in PickupUI.cpp
    using FieldsInSource = void;

protected:
    void OnEnable() override;

    engine::Ref<::Pickup> pickup;
    int pickupObjectIndex = -1;  // the stack shown (the pile's first)
    bool productsEnabled = false;
    bool buttonsEnabled = false;
};
