/*
 * Narrows the general refinery panel to crafters that offer one item at a time, taking the first
 * product of a list as the item.
 */
#include "features/economy/ItemRefineryUI.h"

#include "engine/core/GameObject.h"
#include "features/economy/Refinery.h"

#include <fmt/format.h>

void ItemRefineryUI::Initialize(Refinery* owner) {
    RefineryUI::Initialize(owner);
    // Comes after the base call, so the label ends up off whatever the base did with it.
    if (engine::Text* text = productsText.Get()) text->SetEnabled(false);
}

void ItemRefineryUI::ToggleProducts(bool enable, bool force) {
    // Read before the base call, which may change productsEnabled; the later test of
    // productsEnabled skips the refresh if the base left the products hidden.
    const bool changed = enable != productsEnabled || force;
    RefineryUI::ToggleProducts(enable, force);
    if (changed && enable && productsEnabled) UpdateProducts();
}

const ProductData* ItemRefineryUI::QueuedProduct() const {
    const Refinery* owner = refinery.Get();
    const ::RefineryData* data = owner ? owner->RefineryData() : nullptr;
    if (!data || owner->AmountQueued() <= 0) return nullptr;
    const auto* queued = data->GetProducts(owner->CurrentlyRefinedTier());
    return queued && !queued->empty() ? queued->front().productData.Get() : nullptr;
}

const ProductData* ItemRefineryUI::ShownProduct() const { return products.empty() ? nullptr : products.front().productData.Get(); }

void ItemRefineryUI::SetStat(const engine::Ref<engine::Text>& text, const char* label, float value) {
    engine::Text* t = text.Get();
    if (!t) return;
    t->SetText(fmt::format("{0} +{1}", label, value));
    // A value of 0 hides the whole row instead of showing "+0".
    t->gameObject()->SetActive(value > 0);
}
