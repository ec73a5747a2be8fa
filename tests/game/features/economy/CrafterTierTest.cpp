// The first planet's crafters in the booted game offer their pieces in order, one after the other,
// to their last, whichever way a piece was obtained: ordered at the crafter, found (a pickup or
// loot), given by the debug panel's upgrades, or held in a save whose tier counters an earlier
// build over-counted. The counters themselves are never lowered, and a crafter takes no order of
// several pieces (it would take the price several times over for the one piece it gives).

#include "core/assets/ProductData.h"
#include "features/economy/ArmorData.h"
#include "features/economy/Construction.h"
#include "features/economy/Refinery.h"
#include "features/economy/RefineryData.h"
#include "features/economy/RefineryUI.h"
#include "features/economy/ToolData.h"
#include "game/core/boot/BootFixture.h"
#include "world/level/Level.h"
#include "world/pawns/PawnInventory.h"
#include "world/pawns/Player.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace qv::test {
namespace {

struct Crafter {
    RefineryType type;
    std::vector<std::string> pieces;  // what it makes, tier by tier
};

const Crafter CRAFTERS[] = {
    {RefineryType::Axe, {"Axe2", "Axe3"}},
    {RefineryType::Pickaxe, {"Pickaxe1", "Pickaxe2", "Pickaxe3"}},
    {RefineryType::Sword, {"Sword1", "Sword2"}},
    {RefineryType::Tailor, {"Chestplate1", "Helmet1", "Chestplate2", "Helmet2"}},
};

class CrafterTierTest : public BootTest {
protected:
    static Level* CurrentLevel() { return LevelManager::I() ? LevelManager::I()->CurrentLevel() : nullptr; }

    // The crafter of the type, working: a construction in front of it is completed first.
    static Refinery* Find(RefineryType type) {
        Level* level = CurrentLevel();
        if (!level) return nullptr;
        for (const auto& [kind, refineries] : level->LevelRefineries()) {
            Refinery* crafter = kind == type && !refineries.empty() ? refineries.front().Get() : nullptr;
            if (!crafter) continue;
            if (!crafter->Active() && crafter->connectedConstruction.Enabled())
                if (Construction* construction = crafter->connectedConstruction.Value().Get()) construction->CompleteConstruction();
            if (!RunUntil([crafter] { return crafter->Active(); })) return nullptr;
            return crafter;
        }
        return nullptr;
    }

    // The piece the crafter's panel offers, or "max" once it shows its last piece as reached.
    static std::string Offered(Refinery* crafter) {
        RefineryUI* ui = crafter->UI();
        if (ui->MaxProductReached()) return "max";
        if (ui->Products().empty() || !ui->Products().front().productData) return "nothing";
        const ProductData* product = ui->Products().front().productData.Get();
        if (const ToolData* tool = product->ToolData()) return tool->Key();
        if (const ArmorData* armor = product->ArmorData()) return armor->Key();
        return "not a piece";
    }

    static int Counter(RefineryType type) { return Save::GameData().GetRefineryTierSaveData(type)->TierCurrent(); }

    static void Stock() {
        for (ResourceType type : {ResourceType::Plank, ResourceType::Steel, ResourceType::Rock, ResourceType::Wood,
                                  ResourceType::Azurite, ResourceType::Amethyst})
            Save::ItemData().AddResource(type, 500, true);
    }

    // Orders at the crafter until it shows its maximum; what it offered before each order.
    static std::vector<std::string> OrderToTheEnd(Refinery* crafter) {
        Player* player = CurrentLevel()->Player();
        crafter->OnInteractionEnter(player);
        std::vector<std::string> offered;
        for (int guard = 0; guard < 8; ++guard) {
            offered.push_back(Offered(crafter));
            if (offered.back() == "max") break;
            EXPECT_FALSE(crafter->UI()->MultipleAvailable()) << "one piece is one order, whatever the stock";
            EXPECT_EQ(crafter->UI()->MaxAmount(), 1);
            crafter->UI()->RefineSingleButton();
            StepSeconds(1);
        }
        crafter->OnInteractionExit(player);
        return offered;
    }

    static std::vector<std::string> From(const std::vector<std::string>& pieces, std::size_t first) {
        std::vector<std::string> rest(pieces.begin() + static_cast<std::ptrdiff_t>(first), pieces.end());
        rest.push_back("max");
        return rest;
    }
};

TEST_F(CrafterTierTest, OrdersGetEveryPieceInTurnToTheLast) {
    StartPlaying();
    Stock();
    for (const Crafter& c : CRAFTERS) {
        SCOPED_TRACE(c.pieces.front());
        Refinery* crafter = Find(c.type);
        ASSERT_NE(crafter, nullptr);
        EXPECT_EQ(OrderToTheEnd(crafter), From(c.pieces, 0));
        for (const std::string& key : c.pieces)
            EXPECT_TRUE(Save::ItemData().IsToolUnlocked(key) || Save::ItemData().IsArmorUnlocked(key)) << key;
    }
}

TEST_F(CrafterTierTest, AFoundPieceIsNeitherOfferedAgainNorSkipsTheNext) {
    StartPlaying();
    Stock();
    Player* player = CurrentLevel()->Player();
    AssetData* assets = AssetManager::I()->Assets();
    for (const Crafter& c : CRAFTERS) {
        SCOPED_TRACE(c.pieces.front());
        Refinery* crafter = Find(c.type);
        ASSERT_NE(crafter, nullptr);
        // As a pile or a loot drop gives it: unlocked and equipped in the save, then in hand.
        if (ToolData* tool = assets->GetToolData(c.pieces.front())) {
            Save::ItemData().UnlockTool(tool->Key(), tool->Type(), true, true);
            player->Inventory()->SetTool(tool);
        } else {
            ArmorData* armor = assets->GetArmorData(c.pieces.front());
            ASSERT_NE(armor, nullptr);
            Save::ItemData().UnlockArmor(armor->Key(), armor->Type(), true, true);
            player->Inventory()->SetArmor(armor);
        }
        EXPECT_EQ(OrderToTheEnd(crafter), From(c.pieces, 1));
    }
    // A found piece above the next one: the lower piece is passed over, not offered after it.
    Save::ItemData().ClearTools();
    Save::ItemData().UnlockTool("Pickaxe3", ToolType::Pickaxe, true, true);
    Find(RefineryType::Pickaxe)->UI()->UpdateProducts();
    EXPECT_EQ(Offered(Find(RefineryType::Pickaxe)), "max");
}

TEST_F(CrafterTierTest, TheDebugUpgradesMoveEachCrafterToThePieceAfterTheGivenOne) {
    StartPlaying();
    for (RefineryType type : {RefineryType::Axe, RefineryType::Pickaxe, RefineryType::Sword, RefineryType::Tailor})
        ASSERT_NE(Find(type), nullptr);
    GameUI::I()->DebugPanel()->UpgradeTools();   // the axe after the starting one, a pickaxe and a sword of the second level
    GameUI::I()->DebugPanel()->UpgradeArmors();  // the first chestplate and helmet
    for (RefineryType type : {RefineryType::Axe, RefineryType::Pickaxe, RefineryType::Sword, RefineryType::Tailor})
        Find(type)->UI()->UpdateProducts();
    EXPECT_EQ(Offered(Find(RefineryType::Axe)), "Axe3");
    EXPECT_EQ(Offered(Find(RefineryType::Pickaxe)), "Pickaxe3");
    EXPECT_EQ(Offered(Find(RefineryType::Sword)), "max");
    EXPECT_EQ(Offered(Find(RefineryType::Tailor)), "Chestplate2");
}

// A save made by the earlier build, which counted an order twice at the axe and sword crafters:
// the axe after the second is offered at last, every other crafter offers what it did, and no
// counter goes back.
TEST_F(CrafterTierTest, ASaveWithOverCountedTiersOffersThePieceAfterThoseHeld) {
    const std::filesystem::path prepared =
        std::filesystem::path(QV_CONTENT_DIR).parent_path() / "tests" / "fixtures" / "playthroughs" / "saves" / "FirstPlanetArmed";
    for (const char* file : {"/SaveData.json", "/ItemSaveData.json"})
        std::filesystem::copy_file(prepared.string() + file, folder.Path().string() + file);
    StartPlaying();
    const struct {
        RefineryType type;
        int counter;  // as the save holds it
        const char* offered;
    } cases[] = {
        {RefineryType::Axe, 2, "Axe3"},  // Axe2 held; the earlier build showed its maximum here
        {RefineryType::Sword, 3, "max"},
        {RefineryType::Tailor, 2, "Chestplate2"},
        {RefineryType::Pickaxe, 0, "Pickaxe1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offered);
        ASSERT_NE(Find(c.type), nullptr);
        EXPECT_EQ(Offered(Find(c.type)), c.offered);
        EXPECT_EQ(Counter(c.type), c.counter);
    }
    Stock();
    EXPECT_EQ(OrderToTheEnd(Find(RefineryType::Axe)), (std::vector<std::string>{"Axe3", "max"}));
    EXPECT_TRUE(Save::ItemData().IsToolEquipped("Axe3"));
    EXPECT_GE(Counter(RefineryType::Axe), 3);
}

}  // namespace
}  // namespace qv::test
