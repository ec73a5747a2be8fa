/*
 * Connects the widget to its animator and to the popup service. Show chooses between a trigger and
 * activation, Hide fires a trigger, and the button passes on a random message.
 */
#include "world/level/ComingSoonUI.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/core/GameObject.h"
#include "foundation/AnimHash.h"
#include "foundation/CollectionExt.h"
#include "world/level/WorldServices.h"

constexpr auto ComingSoonUI::Fields() {
    using engine::Field;
    return engine::FieldList(Field("comingSoonInfoPopup", &ComingSoonUI::comingSoonInfoPopup),
                             Field("comingSoonAnimator", &ComingSoonUI::comingSoonAnimator),
                             Field("comingSoonAnimatorEventHandler", &ComingSoonUI::comingSoonAnimatorEventHandler));
}

void ComingSoonUI::Show() {
    // Hide does not itself deactivate the object, so a Show right after it takes the trigger
    // branch.
    if (gameObject()->ActiveInHierarchy()) {
        if (engine::Animator* animator = comingSoonAnimator.Get()) animator->SetTrigger(AnimHash::SHOW);
    } else {
        gameObject()->SetActive(true);
    }
}

void ComingSoonUI::Hide() {
    if (engine::Animator* animator = comingSoonAnimator.Get()) animator->SetTrigger(AnimHash::HIDE);
}

std::string_view ComingSoonUI::ComingSoonButton() {
    const std::string_view message = CollectionExt::GetRandomElement(MESSAGES);
    // The popup gets its own string, while the returned view refers to a literal and outlives the
    // call.
    WorldServices::ShowInfoPopup(comingSoonInfoPopup.Get(), std::string(message));
    return message;
}

QV_TYPE_FIELDS(ComingSoonUI)
