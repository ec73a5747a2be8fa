/*
 * Holds the panel's widgets, its authored settings and the results of its last update. The
 * authored members are public and listed in Fields(), while the runtime members are protected and
 * start in a closed state: not initialized, nothing enabled, nothing payable. Outside code reads
 * that state through accessors that return stored values and compute nothing. Initialize,
 * UpdateProducts, UpdateButtons and ToggleProducts are virtual, so a derived panel can change
 * those steps; the remaining setters and the button handlers are fixed.
 */
#pragma once
// A refinery's world panel: the product label (icon, amount queued, progress bar, maximum-reached
// label) and the three buttons the player presses while standing there: refine one order
// ("single"), as many as can be paid ("max"), and the ad reward ("ad"). It decides which price set
// is in force and whether the player can pay it, and which reward the smart reward system offers.

#include "core/assets/ProductInfo.h"
#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/io/RecordField.h"
#include "engine/math/Color.h"
#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "features/economy/ResourceInfo.h"
#include "foundation/AnimatorEventHandler.h"

#include <climits>
#include <string>
#include <vector>

// A forward declaration is enough because this header handles the refinery only through pointers
// and a Ref. Code that calls its methods needs the full type.
class Refinery;

class RefineryUI : public engine::Behaviour {
public:
    static constexpr float BUTTONS_DISABLE_DELAY = 0.5f;

    // Authored.
    engine::Ref<engine::Animator> animator;
    engine::Ref<AnimatorEventHandler> animatorEventHandler;
    // The defaults are opaque green here and opaque red below, each component running from 0 to 1.
    // They apply when a panel authors no colours of its own.
    engine::Color enoughResourcesColor{0, 1, 0, 1};
    engine::Color notEnoughResourcesColor{1, 0, 0, 1};
    engine::Ref<engine::Image> productsProgressBar;
    engine::Ref<engine::Image> productsIcon;
    engine::Ref<engine::Text> productsText;
    engine::Ref<engine::Text> productsMaxReachedText;
    float refineButtonRowSize = 200;
    float refineButtonPadding = 100;
    bool showRefineSingleButton = true;
    engine::Ref<engine::Animator> refineSingleAnimator;
    engine::Ref<engine::GameObject> refineSingleButton;
    engine::Ref<engine::RectTransform> refineSingleButtonRect;
    engine::Ref<engine::GameObject> refineSingleInfoPopup;
    engine::Ref<engine::Text> refineSingleTitleText;
    engine::Ref<engine::Text> refineSinglePriceText;
    bool showRefineMaxButton = true;
    engine::Ref<engine::Animator> refineMaxAnimator;
    engine::Ref<engine::GameObject> refineMaxButton;
    engine::Ref<engine::RectTransform> refineMaxButtonRect;
    engine::Ref<engine::GameObject> refineMaxInfoPopup;
    engine::Ref<engine::Text> refineMaxTitleText;
    engine::Ref<engine::Text> refineMaxPriceText;
    bool showRefineAdButton = true;
    // An authored setting, unlike maxProductReached below, which is runtime state and has no entry
    // in Fields().
    bool ignoreMaxProductReached = false;
    engine::Ref<engine::Animator> refineAdAnimator;
    engine::Ref<engine::GameObject> refineAdButton;
    engine::Ref<engine::GameObject> refineAdInfoPopup;
    engine::Ref<engine::Text> refineAdTitleText;

    virtual void Initialize(Refinery* refinery);
    virtual void UpdateProducts();
    virtual void UpdateButtons();
    virtual void ToggleProducts(bool enable, bool force);

    void SetProgress(float progress);
    void SetAmount(int amount);
    void EnableButtons(bool enable);
    void ToggleButtons(bool enable, bool force);

    // Bound to the buttons.
    void RefineSingleButton();
    void RefineMaxButton();
    void RefineAdButton();

    // The widget accessors unwrap a Ref into a raw pointer. An unset reference gives null, so test
    // the result before using it.
    engine::Text* ProductsText() const { return productsText.Get(); }
    engine::Image* ProductsIcon() const { return productsIcon.Get(); }
    // This accessor shares its name with the engine type, so inside the class the type has to be
    // written engine::Animator, as the fields and UpdateButton do.
    engine::Animator* Animator() const { return animator.Get(); }
    // The Get prefix matters: a member named AnimatorEventHandler would clash with the type of
    // that name, which this class uses unqualified for the field and for this return type.
    AnimatorEventHandler* GetAnimatorEventHandler() const { return animatorEventHandler.Get(); }
    bool ProductsEnabled() const { return productsEnabled; }
    bool ButtonsEnabled() const { return buttonsEnabled; }
    // Returns the stored flag without checking the save again, so a change in what the player
    // holds shows here only once the flag has been written anew.
    bool ResourcesAvailable() const { return resourcesAvailable; }
    bool MultipleAvailable() const { return multipleAvailable; }
    bool MaxProductReached() const { return maxProductReached; }
    int MaxAmount() const { return maxAmount; }
    // The list accessors return references to the panel's own vectors, not copies. Iterators and
    // element pointers taken from them go stale when the vector is refilled.
    const std::vector<ProductInfo>& Products() const { return products; }
    const std::vector<ResourceInfo>& Requirements() const { return requirements; }
    const std::vector<ProductInfo>& AdProducts() const { return adProducts; }
    Refinery* GetRefinery() const { return refinery.Get(); }
    bool InitializedUI() const { return initialized; }

    // Pairs each authored member with its name through a member pointer, so one constant table
    // describes the layout for all instances. A new authored member needs an entry here as well,
    // and a renamed member needs its string considered separately, since the compiler doesn't tie
    // the two together.
    static constexpr auto Fields() {
        using engine::Field;
        using U = RefineryUI;
        return engine::FieldList(
            Field("animator", &U::animator), Field("animatorEventHandler", &U::animatorEventHandler),
            Field("enoughResourcesColor", &U::enoughResourcesColor), Field("notEnoughResourcesColor", &U::notEnoughResourcesColor),
            Field("productsProgressBar", &U::productsProgressBar), Field("productsIcon", &U::productsIcon),
            Field("productsText", &U::productsText), Field("productsMaxReachedText", &U::productsMaxReachedText),
            Field("refineButtonRowSize", &U::refineButtonRowSize), Field("refineButtonPadding", &U::refineButtonPadding),
            Field("showRefineSingleButton", &U::showRefineSingleButton), Field("refineSingleAnimator", &U::refineSingleAnimator),
            Field("refineSingleButton", &U::refineSingleButton), Field("refineSingleButtonRect", &U::refineSingleButtonRect),
            Field("refineSingleInfoPopup", &U::refineSingleInfoPopup), Field("refineSingleTitleText", &U::refineSingleTitleText),
            Field("refineSinglePriceText", &U::refineSinglePriceText), Field("showRefineMaxButton", &U::showRefineMaxButton),
            Field("refineMaxAnimator", &U::refineMaxAnimator), Field("refineMaxButton", &U::refineMaxButton),
            Field("refineMaxButtonRect", &U::refineMaxButtonRect), Field("refineMaxInfoPopup", &U::refineMaxInfoPopup),
            Field("refineMaxTitleText", &U::refineMaxTitleText), Field("refineMaxPriceText", &U::refineMaxPriceText),
            Field("showRefineAdButton", &U::showRefineAdButton), Field("ignoreMaxProductReached", &U::ignoreMaxProductReached),
            Field("refineAdAnimator", &U::refineAdAnimator), Field("refineAdButton", &U::refineAdButton),
            Field("refineAdInfoPopup", &U::refineAdInfoPopup), Field("refineAdTitleText", &U::refineAdTitleText));
    }

protected:
    void OnEnable() override;

    // A price row: the amount (rounded up) and the resource's icon tag.
    static std::string PriceRow(const ResourceInfo& entry, long long amount);
    // One text row per price entry of the price in force (coloured by what is held); the rows past
    // the price are hidden.
    void UpdateRequirementRows(const std::vector<engine::Ref<engine::Text>>& texts) const;
    // Whether the item save holds at least `amount` of the entry's resource.
    static bool Affordable(const ResourceInfo& entry, long long amount);

    engine::Ref<Refinery> refinery;
    std::vector<ProductInfo> products;
    std::vector<ResourceInfo> requirements;
    std::vector<ProductInfo> adProducts;
    // Starts at the largest int, so a comparison against it limits nothing until a real maximum is
    // stored. Adding even 1 to that value overflows, so sums need a wider type.
    int maxAmount = INT_MAX;
    bool initialized = false;
    bool buttonsEnabled = false;
    bool resourcesAvailable = false;
    bool multipleAvailable = false;
    bool maxProductReached = false;
    bool productsEnabled = false;

private:
    // The caller supplies the list by non-const reference, so one list can be carried through
    // calls for several buttons and changed by each.
    void UpdateButton(engine::GameObject* button, engine::Animator* buttonAnimator, std::vector<engine::Ref<engine::GameObject>>& hidden);

    engine::Coroutine disableButtonsRoutine;
    // Declared last and therefore destroyed first, before the button Refs above, because C++
    // destroys members in reverse order of declaration.
    std::vector<engine::Subscription> clicks;
};
