/*
 * Draws a build site's requirement panel from the site's current state and drives its show, pop
 * and hide animations. UpdateRequirementsUI reads the owner afresh on each call and keeps no
 * amounts, so a change at the site appears only after another call. Initialize has to come first
 * because it stores the owner. From then on the animator's VISIBLE flag is the state that tells a
 * first showing from a refresh, and a fading panel from one that can go at once.
 */
#include "features/economy/ConstructionUI.h"

#include "engine/core/GameObject.h"
#include "features/economy/Construction.h"
#include "features/economy/EconomyServices.h"
#include "foundation/AnimHash.h"

void ConstructionUI::Initialize(Construction* owner) {
    construction = engine::Ref<Construction>(owner);
    UpdateRequirementsUI();
    initialized = true;
}

void ConstructionUI::OnEnable() {
    // The panel can be enabled before its site is set up; both checks keep it from drawing a
    // half-prepared owner.
    if (initialized)
        if (const Construction* owner = construction.Get(); owner && owner->Initialized()) UpdateRequirementsUI();
}

void ConstructionUI::UpdateRequirementsUI() {
    const Construction* owner = construction.Get();
    engine::Animator* anim = animator.Get();
    const bool active = gameObject()->ActiveInHierarchy();
    if (owner && !owner->Completed() && owner->Unlocked() && owner->CurrentStage() < owner->StageCount()) {
        const ResourceCollection& stage = owner->StageRequirements()[static_cast<std::size_t>(owner->CurrentStage())];
        std::string text;
        int rows = 0;
        for (const ResourceInfo& entry : stage.resources) {
            if (!entry.resourceData) continue;
            const Construction::RequiredResource* required = owner->CurrentResource(entry.resourceData->Type());
            if (!required) continue;
            // The break goes before each row except the first, so the text has no trailing empty
            // line. Skipped entries don't raise the count that sizes the panel.
            if (rows++ > 0) text += "<br>";
            // Delivered rounds down and required rounds up, so a shortened figure can't make an
            // unfinished delivery look complete.
            text += AmountDown(required->confirmedAmount) + "<size=50%>/" + AmountUp(required->totalAmount) + "</size><sprite=\"" +
                    entry.resourceData->SpriteAsset() + "\" index=0>";
        }
        if (engine::Text* t = requirementsText.Get()) t->SetText(text);
        // Only the height follows the rows; the width is kept.
        if (engine::RectTransform* rect = requirementsRect.Get())
            rect->SetSizeDelta({rect->SizeDelta().x, requirementsPadding + requirementsRowSize * static_cast<float>(rows)});
        if (active && anim) {
            if (anim->GetBool(AnimHash::VISIBLE)) {
                anim->SetTrigger(AnimHash::POP);
            } else {
                anim->SetTrigger(AnimHash::SHOW);
                anim->SetBool(AnimHash::VISIBLE, true);
            }
        }
        return;
    }
    if (!active) return;
    // A panel that was never shown has nothing to fade out.
    if (!anim || !anim->GetBool(AnimHash::VISIBLE)) {
        gameObject()->SetActive(false);
        return;
    }
    anim->SetTrigger(AnimHash::HIDE);
    anim->SetBool(AnimHash::VISIBLE, false);
    engine::Ref<engine::GameObject> self(gameObject());
    // The reference is checked again after the delay, since the panel may be destroyed meanwhile.
    StartDelayedOnUI(this, [self] {
        if (engine::GameObject* panel = self.Get()) panel->SetActive(false);
    }, HIDE_DELAY);
}

#include "engine/assets/TypeRegistry.h"

constexpr auto ConstructionUI::Fields() {
    using engine::Field;
    using U = ConstructionUI;
    return engine::FieldList(Field("animator", &U::animator), Field("animatorEventHandler", &U::animatorEventHandler),
                             Field("requirementsRect", &U::requirementsRect), Field("requirementsText", &U::requirementsText),
                             Field("requirementsRowSize", &U::requirementsRowSize),
                             Field("requirementsPadding", &U::requirementsPadding));
}
QV_TYPE_FIELDS(ConstructionUI)
