#include "features/economy/ToolRefineryUI.h"

#include "core/assets/AssetManager.h"
#include "core/save/Save.h"
#include "engine/core/GameObject.h"
#include "features/economy/EconomyServices.h"
#include "features/economy/Refinery.h"

#include <fmt/format.h>

namespace {

// "<label> +{value}", shown only when the value is above 0.
void SetStat(const engine::Ref<engine::Text>& text, const char* label, float value) {
    engine::Text* t = text.Get();
    if (!t) return;
    t->SetText(fmt::format("{0} +{1}", label, value));
    t->gameObject()->SetActive(value > 0);
}

}  // namespace

void ToolRefineryUI::Initialize(Refinery* owner) {
    RefineryUI::Initialize(owner);
    if (engine::Text* text = productsText.Get()) text->SetEnabled(false);
}

void ToolRefineryUI::ToggleProducts(bool enable, bool force) {
    const bool changed = enable != productsEnabled || force;
    RefineryUI::ToggleProducts(enable, force);
    if (changed && enable && productsEnabled) UpdateProducts();
}

void ToolRefineryUI::UpdateProducts() {
    RefineryUI::UpdateProducts();
    Refinery* owner = refinery.Get();
    const ::RefineryData* data = owner ? owner->RefineryData() : nullptr;
    if (!data) return;
    if (owner->AmountQueued() > 0)
        if (const auto* queued = data->GetProducts(owner->CurrentlyRefinedTier()); queued && !queued->empty() && queued->front().productData) {
            const ProductData* product = queued->front().productData.Get();
            engine::Sprite* sprite = product->ToolData() ? product->ToolData()->Sprite()
                                     : product->ResourceData() ? product->ResourceData()->Sprite()
                                                               : nullptr;
            if (engine::Image* icon = productsIcon.Get()) icon->sprite = engine::Ref<engine::Sprite>(sprite);
        }
    if (!products.empty() && products.front().productData) {
        const ProductData* product = products.front().productData.Get();
        if (engine::Image* icon = toolIcon.Get()) icon->sprite = engine::Ref<engine::Sprite>(product->Sprite());
        if (const ::ToolData* tool = product->ToolData(); tool && tool->ToolStats()) {
            float health = tool->ToolStats()->HealthBuff();
            float damage = tool->ToolStats()->Damage().max;
            const AssetData* assets = AssetManager::I() ? AssetManager::I()->Assets() : nullptr;
            if (auto equipped = Save::ItemData().GetToolEquipped(tool->Type()); equipped && assets)
                if (const ::ToolData* held = assets->GetToolData(equipped->key); held && held->ToolStats()) {
                    health -= held->ToolStats()->HealthBuff();
                    damage -= held->ToolStats()->Damage().max;
                }
            if (statTexts.size() > 0) SetStat(statTexts[0], "生命", health);
            if (statTexts.size() > 1) SetStat(statTexts[1], "力量", damage);
        }
    }
    UpdateRequirementRows(requirementTexts);
}
