/*
 * Refreshes an armor crafter's panel after the base panel has refreshed itself. The queued product
 * sets the products icon, while the shown product sets the armor icon and the health figure; the
 * price rows are updated in either case.
 */
#include "features/economy/ArmorRefineryUI.h"

#include "core/assets/AssetManager.h"
#include "core/save/Save.h"
#include "engine/core/GameObject.h"
#include "features/economy/ArmorData.h"

void ArmorRefineryUI::UpdateProducts() {
    RefineryUI::UpdateProducts();
    if (const ProductData* queued = QueuedProduct()) {
        // The armor's sprite goes first, then the resource's; a product with neither clears the
        // icon.
        engine::Sprite* sprite = queued->ArmorData() ? queued->ArmorData()->Sprite() : queued->ResourceData() ? queued->ResourceData()->Sprite() : nullptr;
        if (engine::Image* icon = productsIcon.Get()) icon->sprite = engine::Ref<engine::Sprite>(sprite);
    }
    if (const ProductData* product = ShownProduct()) {
        if (engine::Image* icon = armorIcon.Get()) icon->sprite = engine::Ref<engine::Sprite>(product->Sprite());
        if (const ::ArmorData* armor = product->ArmorData(); armor && armor->ArmorStats()) {
            // The figure is the gain over what is worn: a buff of 30 against a worn 20 shows 10,
            // and against a worn 40 it shows -10. With nothing of that type worn, or no stats for
            // it, the full 30 is shown.
            float health = armor->ArmorStats()->HealthBuff();
            const AssetData* assets = AssetManager::I() ? AssetManager::I()->Assets() : nullptr;
            if (auto worn = Save::ItemData().GetArmorEquipped(armor->Type()); worn && assets)
                if (const ::ArmorData* held = assets->GetArmorData(worn->key); held && held->ArmorStats())
                    health -= held->ArmorStats()->HealthBuff();
            if (!statTexts.empty()) SetStat(statTexts[0], "生命", health);
        }
    }
    UpdateRequirementRows(requirementTexts);
}

#include "engine/assets/TypeRegistry.h"

constexpr auto ArmorRefineryUI::Fields() {
    using engine::Field;
    using U = ArmorRefineryUI;
    // The base panel's fields come first, followed by the ones added here.
    return std::tuple_cat(RefineryUI::Fields(), engine::FieldList(Field("armorIcon", &U::armorIcon), Field("statTexts", &U::statTexts),
                                                                  Field("requirementTexts", &U::requirementTexts)));
}
QV_TYPE_FIELDS(ArmorRefineryUI)
