// Armor crafted at the first planet's armor crafter in the booted game: the price taken, the
// piece unlocked, worn and saved, the holder's health raised by its buff, the HUD's armor panel
// showing it, and the next tier's piece and price after each order.

#include "core/assets/ProductData.h"
#include "features/economy/Armor.h"
#include "features/economy/Refinery.h"
#include "features/economy/RefineryUI.h"
#include "game/core/boot/BootFixture.h"
#include "presentation/ui/ArmorItem.h"
#include "presentation/ui/GameplayScreen.h"
#include "presentation/ui/InventoryItemPanel.h"
#include "world/level/Level.h"
#include "world/pawns/PawnHealth.h"
#include "world/pawns/PawnInventory.h"
#include "world/pawns/Player.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

Refinery* ArmorCrafter(Level* level) {
    for (const auto& [type, refineries] : level->LevelRefineries())
        if (type == RefineryType::Tailor && !refineries.empty()) return refineries.front().Get();
    return nullptr;
}

ArmorItem* PanelItem(ArmorType type) {
    for (const auto& item : GameUI::I()->GameplayScreen()->InventoryItems()->armorItems)
        if (item && item->Type() == type) return item.Get();
    return nullptr;
}

int Held(ResourceType type) { return Save::ItemData().GetResource(type, false)->amount; }

TEST_F(BootTest, ArmorIsCraftedAtTheArmorCrafterWornSavedAndShownOnThePanel) {
    StartPlaying();
    Level* level = LevelManager::I()->CurrentLevel();
    ASSERT_NE(level, nullptr);
    Refinery* crafter = ArmorCrafter(level);
    ASSERT_NE(crafter, nullptr) << "the first planet has an armor crafter";
    ASSERT_TRUE(crafter->Active());
    Player* player = level->Player();
    ASSERT_NE(player, nullptr);
    const float baseHealth = player->Health()->HealthFull();

    struct Order {
        ArmorType type;
        const char* key;
        int planks, steel;  // the price of the order
        float buff;         // the piece's health buff
    };
    const Order orders[] = {
        {ArmorType::Chestplate, "Chestplate1", 6, 0, 10},
        {ArmorType::Helmet, "Helmet1", 8, 2, 10},
        {ArmorType::Chestplate, "Chestplate2", 12, 6, 25},  // replaces the first chestplate
    };
    Save::ItemData().AddResource(ResourceType::Plank, 30, true);
    Save::ItemData().AddResource(ResourceType::Steel, 10, true);
    int planks = 30, steel = 10;
    crafter->OnInteractionEnter(player);
    for (const Order& order : orders) {
        SCOPED_TRACE(order.key);
        // The panel shows the next piece and its price by itself after each order.
        RefineryUI* ui = crafter->UI();
        ASSERT_TRUE(ui->ResourcesAvailable());
        ui->RefineSingleButton();
        StepSeconds(1);  // the paid resources fly in; the piece is delivered at their arrival
        planks -= order.planks;
        steel -= order.steel;
        EXPECT_EQ(Held(ResourceType::Plank), planks);
        EXPECT_EQ(Held(ResourceType::Steel), steel);
        EXPECT_TRUE(Save::ItemData().IsArmorEquipped(order.key));
        const auto worn = player->Inventory()->Armors().find(order.type);
        ASSERT_NE(worn, player->Inventory()->Armors().end());
        ASSERT_NE(worn->second->Data(), nullptr);
        EXPECT_EQ(worn->second->Data()->Key(), order.key);
        auto* model = dynamic_cast<Armor*>(worn->second);
        ASSERT_NE(model, nullptr);
        EXPECT_TRUE(model->Active());
        EXPECT_TRUE(model->gameObject()->ActiveInHierarchy()) << "the piece is worn on the skin";
        ArmorItem* item = PanelItem(order.type);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->InsideInventory());
        EXPECT_EQ(item->GetItemLevel(), worn->second->Data()->Level());
    }
    EXPECT_FLOAT_EQ(player->Health()->HealthFull(), baseHealth + 25 + 10) << "the worn pieces' buffs, not the replaced one";
    EXPECT_FLOAT_EQ(player->Health()->HealthCurrent(), player->Health()->HealthFull());
    EXPECT_EQ(Save::GameData().GetRefineryTierSaveData(RefineryType::Tailor)->TierCurrent(), 3);

    // What a new run reads from the folder.
    Save::SetItemData(Save::ItemSaveData());
    Save::ItemData().Load();
    EXPECT_EQ(Held(ResourceType::Plank), planks);
    EXPECT_EQ(Held(ResourceType::Steel), steel);
    EXPECT_TRUE(Save::ItemData().IsArmorEquipped("Chestplate2"));
    EXPECT_TRUE(Save::ItemData().IsArmorEquipped("Helmet1"));
    EXPECT_FALSE(Save::ItemData().IsArmorEquipped("Chestplate1"));
    EXPECT_TRUE(Save::ItemData().IsArmorUnlocked("Chestplate1"));
}

}  // namespace
}  // namespace qv::test
