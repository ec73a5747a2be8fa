#include "features/economy/ArmorRefineryUI.h"

#include "core/assets/AssetManager.h"
#include "core/save/Save.h"
#include "engine/core/GameObject.h"
#include "features/economy/ArmorData.h"
#include "features/economy/EconomyServices.h"
#include "features/economy/Refinery.h"

#include <fmt/format.h>

void ArmorRefineryUI::Initialize(Refinery* owner) {
    RefineryUI::Initialize(owner);
    if (engine::Text* text = productsText.Get()) text->SetEnabled(false);
}

void ArmorRefineryUI::ToggleProducts(bool enable, bool force) {
    const bool changed = enable != productsEnabled || force;
    RefineryUI::ToggleProducts(enable, force);
    if (changed && enable && productsEnabled) UpdateProducts();
}

void ArmorRefineryUI::UpdateProducts() {
    RefineryUI::UpdateProducts();
    Refinery* owner = refinery.Get();
    const ::RefineryData* data = owner ? owner->RefineryData() : nullptr;
    if (!data) return;
    if (owner->AmountQueued() > 0)
        if (const auto* queued = data->GetProducts(owner->CurrentlyRefinedTier()); queued && !queued->empty() && queued->front().productData) {
            const ProductData* product = queued->front().productData.Get();
            engine::Sprite* sprite = product->ArmorData() ? product->ArmorData()->Sprite()
                                     : product->ResourceData() ? product->ResourceData()->Sprite()
                                                               : nullptr;
            if (engine::Image* icon = productsIcon.Get()) icon->sprite = engine::Ref<engine::Sprite>(sprite);
        }
    if (!products.empty() && products.front().productData) {
        const ProductData* product = products.front().productData.Get();
        if (engine::Image* icon = armorIcon.Get()) icon->sprite = engine::Ref<engine::Sprite>(product->Sprite());
        if (const ::ArmorData* armor = product->ArmorData(); armor && armor->ArmorStats()) {
            float health = armor->ArmorStats()->HealthBuff();
            const AssetData* assets = AssetManager::I() ? AssetManager::I()->Assets() : nullptr;
            if (auto worn = Save::ItemData().GetArmorEquipped(armor->Type()); worn && assets)
                if (const ::ArmorData* held = assets->GetArmorData(worn->key); held && held->ArmorStats())
                    health -= held->ArmorStats()->HealthBuff();
            if (!statTexts.empty())
                if (engine::Text* t = statTexts[0].Get()) {
                    t->SetText(fmt::format("生命 +{0}", health));
                    t->gameObject()->SetActive(health > 0);
                }
        }
    }
    UpdateRequirementRows(requirementTexts);
}
