/*
 * Shows the fare on the ship's travel button and starts the voyage when it is pressed.
 * UpdateProducts copies the fare from the vehicle and compares it with the saved inventory;
 * UpdateButtons then draws that copy and shows or hides the button to match buttonsEnabled.
 * Initialize must run first, since it supplies the vehicle and the click subscription.
 * ToggleButtons redraws without reading the fare again, so a changed fare or inventory needs
 * UpdateProducts before the affordability flag follows.
 */
#include "features/vehicles/VehicleUI.h"

#include "core/save/Save.h"
#include "features/creatures/CreatureServices.h"
#include "features/vehicles/Vehicle.h"
#include "features/vehicles/VehicleTravelData.h"
#include "features/vehicles/WorldButton.h"
#include "foundation/AnimHash.h"
#include "foundation/MathExt.h"
#include "foundation/Vibration.h"
#include "presentation/ui/GameUI.h"
#include "world/level/WorldServices.h"

#include <fmt/format.h>

namespace {

// Takes a Ref by value so that the coroutine holds its own handle; the button can be destroyed
// during the wait, hence the check after it.
engine::Routine DeactivateLater(engine::Ref<engine::GameObject> button) {
    co_await engine::WaitForSeconds{0.5f};
    if (engine::GameObject* object = button.Get()) object->SetActive(false);
}

}  // namespace

void VehicleUI::Initialize(Vehicle* owner) {
    vehicle = owner;
    // The click handler holds a Ref instead of a bare this pointer, so a press that arrives after
    // this component is gone does nothing.
    engine::Ref<VehicleUI> self(this);
    click = WorldButton::Bind(travelButtonObject.Get(), [self] {
        if (VehicleUI* ui = self.Get()) ui->MoveButton();
    });
    // UpdateProducts goes first because UpdateButtons colours and prints the requirements it fills
    // in.
    UpdateProducts();
    UpdateButtons();
    // buttonsEnabled starts out false, and this hides the button at once instead of leaving it
    // visible for the half second of the hide routine.
    if (travelButtonObject) travelButtonObject->SetActive(false);
    initialized = true;
}

void VehicleUI::OnEnable() {
    // The component can be enabled before Initialize has run or before the vehicle is ready; there
    // is no fare to read then.
    if (!initialized || !vehicle || !vehicle->Initialized()) return;
    UpdateProducts();
    UpdateButtons();
}

int VehicleUI::HeldAmount() const {
    const ResourceData* resource = requirements.resourceData.Get();
    return resource ? Save::ItemData().GetResource(resource->Type(), true)->amount : 0;
}

void VehicleUI::UpdateProducts() {
    const VehicleTravelData* fare = vehicle ? vehicle->TravelData() : nullptr;
    requirements = fare ? fare->TravelCost() : ResourceInfo{};
    // HeldAmount looks up the resource named in requirements, so the assignment above must come
    // first. An exact match is enough: 50 held pays a fare of 50.
    resourcesAvailable = HeldAmount() >= requirements.amount;
}

void VehicleUI::UpdateButtons() {
    // A hide still waiting from an earlier call would switch off a button that has been shown
    // again since, so it is cancelled before anything else.
    if (engine::Behaviour* owner = pendingHideOwner.Get(); owner && pendingHide) owner->StopCoroutine(pendingHide);
    pendingHide = {};
    if (engine::GameObject* button = travelButtonObject.Get()) {
        if (engine::Text* title = travelTitleText.Get()) title->SetText("SAIL");
        if (engine::Text* cost = travelCostText.Get()) {
            cost->color = HeldAmount() < requirements.amount ? notEnoughResourcesColor : enoughResourcesColor;
            // The sprite name is the resource's sprite asset plus "Overlay": an asset named Wood
            // gives WoodOverlay. Without a resource only "Overlay" is left.
            const ResourceData* resource = requirements.resourceData.Get();
            cost->SetText(MathExt::GetNumberWithSuffix(requirements.amount, 1, false, -1, false, RoundingType::Up) +
                          fmt::format("<sprite=\"{}Overlay\" index=0>", resource ? resource->SpriteAsset() : ""));
        }
        if (buttonsEnabled) button->SetActive(true);
    }
    const engine::GameObject* button = travelButtonObject.Get();
    engine::Animator* buttonAnimator = travelButtonAnimator.Get();
    // The button is activated above so that this test passes when showing. Comparing VISIBLE with
    // the wanted state keeps repeated calls from replaying the animation.
    if (button && button->ActiveInHierarchy() && buttonAnimator &&
        buttonAnimator->GetBool(AnimHash::VISIBLE) != buttonsEnabled) {
        buttonAnimator->SetTrigger(buttonsEnabled ? AnimHash::SHOW : AnimHash::HIDE);
        buttonAnimator->SetBool(AnimHash::VISIBLE, buttonsEnabled);
    }
    if (!buttonsEnabled) {
        // The hide routine outlives this object's deactivation: it runs on the screen manager.
        engine::Behaviour* owner = GameUI::I();
        if (!owner) owner = this;
        if (!owner->gameObject()->ActiveInHierarchy()) return;
        // The owner is remembered because the routine has to be stopped on the same behaviour that
        // started it, which may be the screen manager or this component.
        pendingHideOwner = owner;
        pendingHide = owner->StartCoroutine(DeactivateLater(travelButtonObject));
    }
}

void VehicleUI::ToggleButtons(bool enable, bool force) {
    // With force the button is redrawn even when its state does not change.
    if (enable == buttonsEnabled && !force) return;
    buttonsEnabled = enable;
    UpdateButtons();
}

void VehicleUI::MoveButton() {
    // A hiding button stays active for half a second and can still be pressed, and documents can
    // call this method directly, so the flag is tested here too.
    if (!buttonsEnabled) return;
    // Uses the result of the last UpdateProducts, not a fresh look at the inventory.
    if (!resourcesAvailable) {
        if (infoPopup) WorldServices::ShowInfoPopup(infoPopup.Get(), "");
        return;
    }
    Quorvane::Vibration::Vibrate(Quorvane::HapticTypes::LightImpact);
    CreatureServices::Sounds().ShipDepart(travelButtonObject.Get(), 0);
    if (Vehicle* ship = vehicle.Get()) ship->Move();
}

#include "engine/assets/TypeRegistry.h"

constexpr auto VehicleUI::Fields() {
    using engine::Field;
    using U = VehicleUI;
    return engine::FieldList(Field("canvas", &U::canvas), Field("animator", &U::animator),
                             Field("animatorEventHandler", &U::animatorEventHandler), Field("infoPopup", &U::infoPopup),
                             Field("travelButtonObject", &U::travelButtonObject),
                             Field("travelButtonAnimator", &U::travelButtonAnimator),
                             Field("travelTitleText", &U::travelTitleText), Field("travelCostText", &U::travelCostText),
                             Field("enoughResourcesColor", &U::enoughResourcesColor),
                             Field("notEnoughResourcesColor", &U::notEnoughResourcesColor));
}
QV_TYPE_FIELDS(VehicleUI)
