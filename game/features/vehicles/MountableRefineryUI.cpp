/*
 * Adds a product picture, a title and price rows to the refinery panel. The refresh methods let
 * the base class do its work first and then overwrite or narrow the result, so the base call has
 * to stay on top. Showing the products leads straight into a refresh, while the button pass asks
 * the spawner whether its place is free.
 */
#include "features/vehicles/MountableRefineryUI.h"

#include "core/assets/ProductData.h"
#include "features/economy/Refinery.h"
#include "features/economy/RefineryData.h"
#include "features/vehicles/MountableData.h"
#include "features/vehicles/MountableSpawner.h"

void MountableRefineryUI::Initialize(Refinery* owner) {
    RefineryUI::Initialize(owner);
    // The base's single products text is switched off because the price is shown in the
    // requirementTexts rows.
    if (engine::Text* text = productsText.Get()) text->SetEnabled(false);
}

void MountableRefineryUI::ToggleProducts(bool enable, bool force) {
    const Refinery* owner = refinery.Get();
    if (!owner || !owner->Active()) return;
    // A repeated call with the same state stops here unless force is set, which runs the whole
    // toggle again.
    if (enable == productsEnabled && !force) return;
    RefineryUI::ToggleProducts(enable, force);
    // Refreshing on every show keeps an old icon or price from appearing when the panel opens.
    if (enable) UpdateProducts();
}

void MountableRefineryUI::UpdateProducts() {
    RefineryUI::UpdateProducts();
    Refinery* owner = refinery.Get();
    const ::RefineryData* data = owner ? owner->RefineryData() : nullptr;
    // While something is queued, the products icon takes the sprite of the first product of the
    // tier being refined. If that product has no raft data, the icon stays as the base call left
    // it.
    if (data && owner->AmountQueued() > 0)
        if (const auto* queued = data->GetProducts(owner->CurrentlyRefinedTier()); queued && !queued->empty() && queued->front().productData)
            if (const ProductData* product = queued->front().productData.Get(); product->MountableData())
                if (engine::Image* icon = productsIcon.Get()) icon->sprite = engine::Ref<engine::Sprite>(product->Sprite());
    // The raft's picture and title come from the first listed product, whether or not anything is
    // queued.
    if (!products.empty() && products.front().productData) {
        const ProductData* product = products.front().productData.Get();
        if (engine::Image* icon = mountableIcon.Get()) icon->sprite = engine::Ref<engine::Sprite>(product->Sprite());
        if (engine::Text* title = titleText.Get(); title && product->MountableData())
            title->SetText(product->MountableData()->MountableName());
    }
    UpdateRequirementRows(requirementTexts);
}

void MountableRefineryUI::UpdateButtons() {
    RefineryUI::UpdateButtons();
    const MountableSpawner* spawner = mountableSpawner.Get();
    // A raft parked at the spawner holds the single and ad buttons back; otherwise they stay as
    // the base set them (so never shown while the player is away, where pressing does nothing).
    if (!spawner || spawner->SpawnerAvailable()) return;
    if (engine::GameObject* single = refineSingleButton.Get()) single->SetActive(false);
    if (engine::GameObject* ad = refineAdButton.Get()) ad->SetActive(false);
}

#include "engine/assets/TypeRegistry.h"

constexpr auto MountableRefineryUI::Fields() {
    using engine::Field;
    using U = MountableRefineryUI;
    // The base's fields are joined in front of the four added here; without that call they would
    // be missing from the list.
    return std::tuple_cat(RefineryUI::Fields(),
                          engine::FieldList(Field("mountableIcon", &U::mountableIcon), Field("titleText", &U::titleText),
                                            Field("requirementTexts", &U::requirementTexts),
                                            Field("mountableSpawner", &U::mountableSpawner)));
}
QV_TYPE_FIELDS(MountableRefineryUI)
