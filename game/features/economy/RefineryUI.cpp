/*
 * Drives a refinery's panel: what it offers, what that costs, which buttons show and what a press
 * does. UpdateProducts works out the product, price, ad reward and largest order from the save and
 * stores them in members; UpdateButtons draws from those members, so it has to run second.
 * ToggleButtons flips buttonsEnabled, which decides whether buttons appear or animate away and
 * whether presses count. A press orders at the stored price through Refinery::Refine, or shows a
 * rewarded ad whose callback delivers through Refinery::Refined. The stored values are only as
 * fresh as the last UpdateProducts.
 */
#include "features/economy/RefineryUI.h"

#include "core/assets/AssetManager.h"
#include "core/assets/LevelAssetsData.h"
#include "core/remote/Remotes.h"
#include "core/save/ItemSaveDataCrafters.h"
#include "core/save/Save.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "features/economy/EconomyServices.h"
#include "features/economy/Refinery.h"
#include "foundation/AnimHash.h"
#include "foundation/CollectionExt.h"
#include "foundation/Vibration.h"
#include "world/level/Level.h"
#include "world/level/WorldServices.h"
#include "world/pawns/Player.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace {

// An entry without resource data counts as 0 held, so a positive price on it can't be met.
int Held(const ResourceInfo& entry) {
    return entry.resourceData ? Save::ItemData().GetResource(entry.resourceData->Type(), true)->amount : 0;
}

std::string ProductTag(const ProductInfo& product) {
    return product.productData ? SpriteTag(product.productData->SpriteAsset()) : std::string();
}

// One ProductInfo of the catalogue's product for the entry's resource, `share` of `amount`
// (nearest integer, halves to the even neighbour).
std::vector<ProductInfo> SmartReward(const ResourceInfo& entry, float share) {
    const ::LevelAssetsData* catalogue = AssetManager::I() ? AssetManager::I()->LevelAssetsData() : nullptr;
    ProductData* product = catalogue && entry.resourceData ? catalogue->GetProductData(entry.resourceData->Type()) : nullptr;
    // With a share of 0.5, an amount of 5 gives 2.5 and so 2, while 7 gives 3.5 and so 4, under
    // the default rounding mode.
    const int amount = static_cast<int>(std::nearbyint(share * static_cast<float>(entry.amount)));
    return {ProductInfo(engine::Ref<ProductData>(product), amount)};
}

void Show(engine::GameObject* popup) {
    if (popup) WorldServices::ShowInfoPopup(popup, {});
}

}  // namespace

std::string RefineryUI::PriceRow(const ResourceInfo& entry, long long amount) {
    return AmountUp(amount) + (entry.resourceData ? SpriteTag(entry.resourceData->SpriteAsset()) : std::string());
}

// The amount is 64-bit so that a price multiplied by a large order can be compared without
// overflowing int.
bool RefineryUI::Affordable(const ResourceInfo& entry, long long amount) { return Held(entry) >= amount; }

// Texts and requirements are matched by index. Surplus texts are hidden, surplus requirements get
// no row, and a null text uses up its index without shifting the others.
void RefineryUI::UpdateRequirementRows(const std::vector<engine::Ref<engine::Text>>& texts) const {
    for (std::size_t k = 0; k < texts.size(); ++k) {
        engine::Text* text = texts[k].Get();
        if (!text) continue;
        if (k < requirements.size()) {
            const ResourceInfo& entry = requirements[k];
            text->color = Affordable(entry, entry.amount) ? enoughResourcesColor : notEnoughResourcesColor;
            text->SetText(PriceRow(entry, entry.amount));
            text->gameObject()->SetActive(true);
        } else {
            text->gameObject()->SetActive(false);
        }
    }
}

// Products are computed before the buttons that draw them, and the initialized flag is set last so
// that OnEnable does nothing until the panel has its owner and first contents. The buttons end
// switched off, whatever UpdateButtons decided.
void RefineryUI::Initialize(Refinery* owner) {
    refinery = engine::Ref<Refinery>(owner);
    // The buttons call the panel's operations.
    clicks.clear();
    // The handlers hold a Ref and resolve it at each press, so a click that comes after the panel
    // is gone does nothing.
    engine::Ref<RefineryUI> self(this);
    auto bind = [&](const engine::Ref<engine::GameObject>& object, void (RefineryUI::*press)()) {
        if (engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr)
            clicks.push_back(button->onClick.Subscribe([self, press] {
                if (RefineryUI* ui = self.Get()) (ui->*press)();
            }));
    };
    bind(refineSingleButton, &RefineryUI::RefineSingleButton);
    bind(refineMaxButton, &RefineryUI::RefineMaxButton);
    bind(refineAdButton, &RefineryUI::RefineAdButton);
    SetProgress(0);
    UpdateProducts();
    UpdateButtons();
    ToggleProducts(true, true);
    EnableButtons(false);
    initialized = true;
}

void RefineryUI::OnEnable() {
    if (!initialized) return;
    if (Refinery* owner = refinery.Get(); owner && owner->Initialized()) {
        UpdateProducts();
        UpdateButtons();
        // Forced because productsEnabled is usually true already, and without it the show trigger
        // would not be sent again.
        ToggleProducts(true, true);
    }
}

// At 0 or below the bar is hidden with its last fill left as it was. The active state is only
// written when it changes.
void RefineryUI::SetProgress(float progress) {
    engine::Image* bar = productsProgressBar.Get();
    if (!bar) return;
    if (progress > 0) bar->SetFillAmount(progress);
    if (bar->gameObject()->ActiveSelf() != (progress > 0)) bar->gameObject()->SetActive(progress > 0);
}

// The animator's ACTIVE flag remembers whether the counter is out: a positive amount brings it out
// the first time and pops it afterwards, and 0 sends it away once. At 0 the text is not rewritten,
// so the last number stays while it leaves.
void RefineryUI::SetAmount(int amount) {
    Refinery* owner = refinery.Get();
    engine::Animator* anim = animator.Get();
    if (amount > 0) {
        if (engine::Text* text = productsText.Get()) text->SetText(AmountDown(amount));
        if (owner && owner->Active() && anim) {
            if (anim->GetBool(AnimHash::ACTIVE)) {
                anim->SetTrigger(AnimHash::POP);
            } else {
                anim->SetTrigger(AnimHash::ACTIVATE);
                anim->SetBool(AnimHash::ACTIVE, true);
            }
        }
    } else if (owner && owner->Active() && anim && anim->GetBool(AnimHash::ACTIVE)) {
        anim->SetTrigger(AnimHash::DEACTIVATE);
        anim->SetBool(AnimHash::ACTIVE, false);
    }
}

// Switches the objects directly and leaves buttonsEnabled and the animators untouched;
// ToggleButtons is the way to show or hide with animation.
void RefineryUI::EnableButtons(bool enable) {
    for (const auto& button : {refineSingleButton, refineMaxButton, refineAdButton})
        if (engine::GameObject* b = button.Get()) b->SetActive(enable);
}

void RefineryUI::ToggleProducts(bool enable, bool force) {
    Refinery* owner = refinery.Get();
    if (!owner || !owner->Active()) return;
    if (enable == productsEnabled && !force) return;
    productsEnabled = enable;
    if (engine::Animator* anim = animator.Get()) {
        anim->SetTrigger(enable ? AnimHash::SHOW : AnimHash::HIDE);
        anim->SetBool(AnimHash::VISIBLE, enable);
    }
}

void RefineryUI::ToggleButtons(bool enable, bool force) {
    if (enable == buttonsEnabled && !force) return;
    EconomySound sound;
    sound.kind = EconomySound::Kind::RefineryPopUp;
    const Refinery* owner = refinery.Get();
    sound.refineryType = owner && owner->RefineryData() ? owner->RefineryData()->RefineryType() : RefineryType::None;
    sound.flag = !maxProductReached;
    // Must be read before buttonsEnabled changes below: it carries the old state, so opening a
    // closed panel sends false.
    sound.flag2 = buttonsEnabled;
    EconomyServices::Sound(sound);
    // Set before UpdateButtons, which reads it to choose between showing and hiding.
    buttonsEnabled = enable;
    UpdateButtons();
}

void RefineryUI::UpdateProducts() {
    Refinery* owner = refinery.Get();
    const ::RefineryData* data = owner ? owner->RefineryData() : nullptr;
    if (!data) return;
    const int tier = data->CurrentTier();
    // The limit is the smaller of the refinery's own maximum and the number of product tiers. With
    // a maximum of 5 and 3 tiers, top is 3: tier 2 is still open, while tier 3 counts as reached
    // and shows the products of tier 2.
    const int top = std::min(owner->MaxTier(), static_cast<int>(data->RefineryTiers().ProductTiers().size()));
    maxProductReached = tier >= top;
    if (engine::Text* maxText = productsMaxReachedText.Get())
        maxText->gameObject()->SetActive(maxProductReached && data->LimitMaxProductsReached());

    const std::vector<ProductInfo>* current = maxProductReached ? data->GetProducts(top - 1) : data->GetProductsCurrent();
    products = current ? *current : std::vector<ProductInfo>{};
    if (!products.empty() && products.front().productData)
        if (engine::Image* icon = productsIcon.Get()) icon->sprite = engine::Ref<engine::Sprite>(products.front().productData->Sprite());

    // The price in force is the first set the player can pay, else the first set.
    const std::vector<ResourceCollection>* sets = data->GetRequirementsCurrent();
    requirements.clear();
    resourcesAvailable = false;
    const float share = data->GetMissingResourceMultiplierForAdCurrent();
    if (sets && !sets->empty()) {
        const ResourceCollection* chosen = nullptr;
        // Sets are tried in authored order, so an earlier affordable one wins over a later one. A
        // set with no entries passes and counts as payable.
        for (const ResourceCollection& set : *sets)
            if (std::all_of(set.resources.begin(), set.resources.end(), [](const ResourceInfo& e) { return Held(e) >= e.amount; })) {
                chosen = &set;
                break;
            }
        resourcesAvailable = chosen != nullptr;
        if (!chosen) chosen = &sets->front();
        requirements = chosen->resources;
        if (owner->UseSmartRewardLogic() && !requirements.empty()) {
            if (resourcesAvailable) {
                // The random pick is made anew on each call, so the ad reward can change whenever
                // the products are refreshed. It is kept in adProducts so that the button shows
                // the same reward it gives.
                adProducts = SmartReward(CollectionExt::GetRandomElement(requirements), share);
            } else {
                const ResourceInfo* most = nullptr;
                int shortfall = 0;
                for (const ResourceInfo& entry : requirements) {
                    const int missing = entry.amount - Held(entry);
                    // The strict comparison keeps the earlier entry on a tie. Needing 10 with 4
                    // held (6 short) beats needing 8 with 5 held (3 short); a share of 0.5 then
                    // gives 5, half of the full price entry and not of the shortfall.
                    if (missing > 0 && (!most || missing > shortfall)) {
                        most = &entry;
                        shortfall = missing;
                    }
                }
                if (most) adProducts = SmartReward(*most, share);
            }
        }
    }

    maxAmount = INT_MAX;
    multipleAvailable = !requirements.empty();
    for (const ResourceInfo& entry : requirements) {
        if (!multipleAvailable) break;
        // Free entries set no limit, and skipping them avoids a division by zero.
        if (entry.amount <= 0) continue;
        maxAmount = std::min(maxAmount, Held(entry) / entry.amount);
        // maxAmount can only fall, so the loop may stop once it is 1 or less. Prices 10 and 4 with
        // 35 and 9 held give 3, then 2, and a multiple order is offered; with 7 held of the second
        // it ends at 1 and is not.
        multipleAvailable = maxAmount > 1;
    }
    // A crafter gives one piece for an order of any size: it never takes a price several times
    // over for it.
    if (CrafterTier(Save::ItemData(), *data)) {
        maxAmount = std::min(maxAmount, 1);
        multipleAvailable = false;
    }
}

void RefineryUI::UpdateButtons() {
    Refinery* owner = refinery.Get();
    const ::RefineryData* data = owner ? owner->RefineryData() : nullptr;
    if (!data) return;
    const std::vector<ProductInfo>* currentProducts = data->GetProductsCurrent();
    const std::vector<ProductInfo>* forAd = owner->UseSmartRewardLogic() ? &adProducts : data->GetProductsForAdCurrent();
    const ProductInfo* first = currentProducts && !currentProducts->empty() ? &currentProducts->front() : nullptr;
    const ProductInfo* ad = forAd && !forAd->empty() ? &forAd->front() : nullptr;

    // A switch-off still pending from an earlier hide is cancelled, or it would turn off buttons
    // that have since been shown again.
    if (disableButtonsRoutine) StopCoroutine(disableButtonsRoutine);
    disableButtonsRoutine = {};
    std::vector<engine::Ref<engine::GameObject>> hidden;

    // The multiplier is 64-bit, so the row amounts are computed without int overflow.
    auto rows = [&](long long times, engine::Text* text) {
        std::string price;
        for (std::size_t i = 0; i < requirements.size(); ++i) {
            if (i > 0) price += "<br>";
            price += PriceRow(requirements[i], times * requirements[i].amount);
            if (text) text->color = Affordable(requirements[i], requirements[i].amount) ? enoughResourcesColor : notEnoughResourcesColor;
        }
        if (text) text->SetText(price);
    };
    auto height = [&](engine::RectTransform* rect) {
        if (!rect) return;
        rect->SetSizeDelta({rect->SizeDelta().x, refineButtonPadding + refineButtonRowSize * static_cast<float>(requirements.size())});
    };
    const bool limited = data->LimitMaxProductsReached() && maxProductReached;

    if (engine::GameObject* single = refineSingleButton.Get()) {
        // A button with nothing to offer goes off at once, without animation. Otherwise it is
        // switched on only while buttonsEnabled is set; when hiding, it is left active so that
        // UpdateButton can still animate it.
        if (!first || !showRefineSingleButton || limited) {
            single->SetActive(false);
        } else {
            height(refineSingleButtonRect.Get());
            if (engine::Text* title = refineSingleTitleText.Get()) title->SetText(AmountDown(first->amount) + ProductTag(*first));
            rows(1, refineSinglePriceText.Get());
            if (buttonsEnabled) single->SetActive(true);
        }
    }
    if (engine::GameObject* max = refineMaxButton.Get()) {
        if (!first || !showRefineMaxButton || limited || !multipleAvailable) {
            max->SetActive(false);
        } else {
            height(refineMaxButtonRect.Get());
            if (engine::Text* title = refineMaxTitleText.Get())
                title->SetText(AmountDown(static_cast<long long>(maxAmount) * first->amount) + ProductTag(*first));
            rows(maxAmount, refineMaxPriceText.Get());
            if (buttonsEnabled) max->SetActive(true);
        }
    }
    if (engine::GameObject* adButton = refineAdButton.Get()) {
        // The product limit affects the ad button only for refineries that can use smart rewards
        // and do not ignore it; the limited flag used for the paid buttons plays no part here.
        if (!ad || !showRefineAdButton || (data->CanUseSmartRewardLogic() && !ignoreMaxProductReached && maxProductReached)) {
            adButton->SetActive(false);
        } else {
            if (engine::Text* title = refineAdTitleText.Get())
                title->SetText(fmt::format("{0}<sprite=\"{1}Overlay\" index=0>", ad->amount,
                                           ad->productData ? ad->productData->SpriteAsset() : std::string()));
            if (buttonsEnabled) adButton->SetActive(true);
        }
    }

    // Runs after the activation above because UpdateButton skips objects that are not active in
    // the hierarchy.
    UpdateButton(refineSingleButton.Get(), refineSingleAnimator.Get(), hidden);
    UpdateButton(refineMaxButton.Get(), refineMaxAnimator.Get(), hidden);
    UpdateButton(refineAdButton.Get(), refineAdAnimator.Get(), hidden);
    if (!buttonsEnabled && !hidden.empty()) {
        // The list is captured by copy, since the local one is gone when the delay ends, and each
        // Ref is resolved again then. The delay leaves the hide animation time to run before the
        // objects go off.
        auto off = [hidden] {
            for (const auto& button : hidden)
                if (engine::GameObject* b = button.Get()) b->SetActive(false);
        };
        disableButtonsRoutine = StartDelayedOnUI(this, off, BUTTONS_DISABLE_DELAY);
    }
}

// Sends a trigger only when the animator's VISIBLE flag differs from buttonsEnabled, so repeated
// refreshes don't restart the animation. A button without an animator counts as visible while
// active, and so still joins the hidden list and goes off after the delay.
void RefineryUI::UpdateButton(engine::GameObject* button, engine::Animator* buttonAnimator, std::vector<engine::Ref<engine::GameObject>>& hidden) {
    if (!button || !button->ActiveInHierarchy()) return;
    const bool visible = buttonAnimator ? buttonAnimator->GetBool(AnimHash::VISIBLE) : button->ActiveSelf();
    if (buttonAnimator && visible != buttonsEnabled) {
        buttonAnimator->SetTrigger(buttonsEnabled ? AnimHash::SHOW : AnimHash::HIDE);
        buttonAnimator->SetBool(AnimHash::VISIBLE, buttonsEnabled);
    }
    if (visible != buttonsEnabled && !buttonsEnabled) hidden.emplace_back(button);
}

void RefineryUI::RefineSingleButton() { RefineButton(false); }

void RefineryUI::RefineMaxButton() { RefineButton(true); }

void RefineryUI::RefineButton(bool max) {
    // Buttons stay active for a moment while they animate away, so presses in that time are
    // dropped here.
    if (!buttonsEnabled) return;
    Refinery* owner = refinery.Get();
    if (!owner) return;
    if (!resourcesAvailable) return Show(max ? refineMaxInfoPopup.Get() : refineSingleInfoPopup.Get());
    EconomySound sound;
    sound.kind = EconomySound::Kind::ThrowResource;
    sound.flag = max;
    EconomyServices::Sound(sound);
    Quorvane::Vibration::Vibrate(Quorvane::HapticTypes::LightImpact, false);
    if (!owner->RefineryData() || !owner->RefineryData()->RefiningDisablesButtons())
        if (engine::Animator* anim = max ? refineMaxAnimator.Get() : refineSingleAnimator.Get()) anim->SetTrigger(AnimHash::POP);
    // Refine receives a view of the price, and UpdateProducts rebuilds requirements. The copy
    // keeps the view valid if the panel is refreshed while the order is being placed.
    const std::vector<ResourceInfo> price = requirements;
    owner->Refine(LevelPlayer(owner->Level()), price, max ? maxAmount : 1);
}

void RefineryUI::RefineAdButton() {
    if (!buttonsEnabled) return;
    Refinery* owner = refinery.Get();
    if (!owner || !owner->RefineryData()) return;
    Quorvane::Vibration::Vibrate(Quorvane::HapticTypes::LightImpact, false);
    if (!owner->RefineryData()->RefiningDisablesButtons())
        if (engine::Animator* anim = refineAdAnimator.Get()) anim->SetTrigger(AnimHash::POP);
    // The reward is fixed at the press and captured by value, so a refresh during the ad, which
    // may pick another smart reward, doesn't change what is given.
    std::vector<ProductInfo> reward;
    if (owner->UseSmartRewardLogic())
        reward = adProducts;
    else if (const auto* forAd = owner->RefineryData()->GetProductsForAdCurrent())
        reward = *forAd;
    engine::Ref<Refinery> refineryRef(owner);
    engine::Ref<engine::GameObject> popup = refineAdInfoPopup;
    Remotes::ShowRewarded(
        std::string(owner->RefineryData()->GetRefineryAdsPlacement()),
        [refineryRef, reward] {
            // Delivered once, marked as an ad reward and without taking a unit from the queue. If
            // the refinery no longer exists, nothing is given.
            if (Refinery* r = refineryRef.Get()) r->Refined(reward, 1, false, true, true);
        },
        [popup] { Show(popup.Get()); });
}

#include "engine/assets/TypeRegistry.h"
QV_TYPE_FIELDS(RefineryUI)
