/*
 * Writes a crafter's product details over what the base panel has already drawn. The base refresh
 * runs first, then the queued product's icon, the shown product's icon and its stat gains are set,
 * and the price rows come last. A missing widget or missing data skips that piece and the rest is
 * still filled in.
 */
#include "features/economy/ToolRefineryUI.h"

#include "core/assets/AssetManager.h"
#include "core/save/Save.h"
#include "engine/core/GameObject.h"

void ToolRefineryUI::UpdateProducts() {
    RefineryUI::UpdateProducts();
    if (const ProductData* queued = QueuedProduct()) {
        engine::Sprite* sprite = queued->ToolData() ? queued->ToolData()->Sprite() : queued->ResourceData() ? queued->ResourceData()->Sprite() : nullptr;
        if (engine::Image* icon = productsIcon.Get()) icon->sprite = engine::Ref<engine::Sprite>(sprite);
    }
    if (const ProductData* product = ShownProduct()) {
        if (engine::Image* icon = toolIcon.Get()) icon->sprite = engine::Ref<engine::Sprite>(product->Sprite());
        if (const ::ToolData* tool = product->ToolData(); tool && tool->ToolStats()) {
            // Both stats start as the shown tool's full values and become differences once a held
            // tool of the same type is found. Damage 12 against a held 9 gives 3, a weaker tool
            // gives a negative number, and with none equipped 12 stays.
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

#include "engine/assets/TypeRegistry.h"

constexpr auto ToolRefineryUI::Fields() {
    using engine::Field;
    using U = ToolRefineryUI;
    return std::tuple_cat(RefineryUI::Fields(), engine::FieldList(Field("toolIcon", &U::toolIcon), Field("statTexts", &U::statTexts),
                                                                  Field("requirementTexts", &U::requirementTexts)));
}
QV_TYPE_FIELDS(ToolRefineryUI)
