/*
 * Finds the button component on an object and ties a callback to its click. The caller must keep
 * the returned subscription.
 */
#include "features/vehicles/WorldButton.h"

#include "engine/ui/Button.h"

namespace WorldButton {

engine::Subscription Bind(engine::GameObject* object, std::function<void()> press) {
    engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
    if (!button) return {};
    return button->onClick.Subscribe(std::move(press));
}

}  // namespace WorldButton
