/*
 * Checks the player's resources, tools and armors: how they are changed, saved and announced, and
 * how tools and armors move refinery tiers, which live in the other save, Save::GameData(). Tests
 * fill the catalogue, load, act on the shared item save, then compare the file text, the write
 * count and the list of events raised. Loading the item file can reset it or align tiers with the
 * tools held, so tests that look at tiers there load the game save first. The last parts cover the
 * tier worked out for a crafter and a listener that replaces the event set in the middle of a
 * change.
 */
#include "core/save/ItemSaveData.h"

#include "SaveFixture.h"
#include "core/assets/ProductData.h"
#include "core/save/ItemSaveDataCrafters.h"
#include "features/economy/RefineryData.h"
#include "features/economy/ResourceInfo.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using qv::test::DEFAULT_ITEM_FILE;

// Adds an event recorder and catalogue helpers to the save fixture. A test sees only the events
// raised after it calls Listen.
class ItemSaveDataTest : public qv::test::SaveFixture {
protected:
    // One text per event, in the order raised, so a comparison checks both which events came and
    // their order.
    std::vector<std::string> raised;
    // Holds the subscriptions open. Declared after raised, so it is destroyed first and no
    // callback can reach a list that is already gone.
    std::vector<engine::Subscription> tokens;

    // Records every resource, tool and armor event as it is raised, with what the item file held then.
    void Listen() {
        // Subscribes to the event set in place at this moment. EventManager::Initialize puts
        // another set in place, which these subscriptions do not follow.
        auto& events = EventManager::Events();
        // The file is read inside the callback, so the recorded text shows whether the save was
        // written before or after the event.
        tokens.push_back(events.OnActiveResourcesChanged().Subscribe([this](const std::vector<ResourceType>& types) {
            std::string text = "active";
            for (ResourceType type : types) text += " " + std::to_string(static_cast<int>(type));
            raised.push_back(text + " | " + Read("/ItemSaveData.json"));
        }));
        // The arrays are indexed by the enum's number, so "resource 1" means Wood. The index is
        // captured by value because the loop variable is gone when the event comes.
        for (int i = 0; i < RESOURCE_TYPE_COUNT; ++i)
            tokens.push_back(events.RefreshResources()[i]->Subscribe([this, i] { raised.push_back("resource " + std::to_string(i)); }));
        for (int i = 0; i < TOOL_TYPE_COUNT; ++i)
            tokens.push_back(events.RefreshTools()[i]->Subscribe([this, i] { raised.push_back("tool " + std::to_string(i)); }));
        for (int i = 0; i < ARMOR_TYPE_COUNT; ++i)
            tokens.push_back(events.RefreshArmors()[i]->Subscribe([this, i] { raised.push_back("armor " + std::to_string(i)); }));
    }

    static Save::ItemSaveData& Items() { return Save::ItemData(); }
    // GetRefineryTierSaveData makes a missing record and writes the game file, so calling this can
    // itself change "/SaveData.json".
    static int Tier(RefineryType type) { return Save::GameData().GetRefineryTierSaveData(type)->TierCurrent(); }

    // Adds a tool to the catalogue and links it to the refinery whose tier it moves. The tests
    // call it before catalogues.Boot.
    ToolData& Tool(const std::string& key, ToolType type, int level, RefineryType refinery) {
        ToolData& tool = catalogues.Tool(key, type, level);
        tool.refineryType = refinery;
        return tool;
    }
};

TEST_F(ItemSaveDataTest, AddResourceWritesThenRaisesTheActiveResourcesAndTheRefreshEvent) {
    LoadAll();
    Items().AddResource(ResourceType::Wood, 3, true);
    // Listening starts after the first AddResource, so only the second one is recorded.
    Listen();

    // 3 - 5 would be -2; the amount stops at 0 and the record stays in the list.
    Items().AddResource(ResourceType::Wood, -5, true);

    const std::string file = R"({"saveVersion":"1.7.3","resources":[{"type":1,"amount":0}],"unlockedTools":[],"equippedTools":[],)"
                             R"("unlockedArmors":[],"equippedArmors":[]})";
    EXPECT_EQ(raised, (std::vector<std::string>{"active 1 | " + file, "resource 1"}));
    EXPECT_EQ(Items().GetResource(ResourceType::Wood, false)->amount, 0);
}

TEST_F(ItemSaveDataTest, AddResourceOfNoneRaisesOnlyItsRefreshEvent) {
    Listen();
    // None gets no active-resources event, only its refresh event.
    Items().AddResource(ResourceType::None, 1, false);
    EXPECT_EQ(raised, std::vector<std::string>{"resource 0"});
    EXPECT_FALSE(Exists("/ItemSaveData.json"));
}

TEST_F(ItemSaveDataTest, AmountsStayBetweenZeroAndTheLargestInt) {
    Items().AddResource(ResourceType::Coin, INT_MAX, false);
    // The sum of two INT_MAX does not fit in an int, so the addition has to stop at the limit
    // instead of overflowing.
    Items().AddResource(ResourceType::Coin, INT_MAX, false);
    EXPECT_EQ(Items().GetResource(ResourceType::Coin, false)->amount, INT_MAX);
    // INT_MAX + INT_MIN is -1, which is raised to 0.
    Items().AddResource(ResourceType::Coin, INT_MIN, false);
    EXPECT_EQ(Items().GetResource(ResourceType::Coin, false)->amount, 0);
}

TEST_F(ItemSaveDataTest, GetResourceMakesAMissingRecordAndWritesOnlyWhenAsked) {
    LoadAll();
    const auto writes = SaveFile::WriteCount();
    EXPECT_EQ(Items().GetResource(ResourceType::Coin, false)->amount, 0);
    EXPECT_EQ(SaveFile::WriteCount(), writes);
    EXPECT_EQ(Read("/ItemSaveData.json"), DEFAULT_ITEM_FILE);
    // A write saves the whole item file, so the Coin record made without a write above, type 7,
    // now appears in it as well.
    Items().GetResource(ResourceType::Gear, true);
    EXPECT_NE(Read("/ItemSaveData.json").find(R"("resources":[{"type":7,"amount":0},{"type":21,"amount":0}])"), std::string::npos);

    ResourceData& bone = catalogues.Resource("bone", ResourceType::Bone);
    const Save::ItemSaveData::ResourceSaveData fromInfo(ResourceInfo(&bone, 4));
    EXPECT_EQ(fromInfo.type, ResourceType::Bone);
    EXPECT_EQ(fromInfo.amount, 4);
    // An info without a resource gives type None.
    EXPECT_EQ(Save::ItemSaveData::ResourceSaveData(ResourceInfo()).type, ResourceType::None);
}

TEST_F(ItemSaveDataTest, ClearResourcesRaisesFromTheHighestTypeAndKeepsNone) {
    // The None record is there to show that clearing skips it: it stays and raises no event.
    for (ResourceType type : {ResourceType::None, ResourceType::Wood, ResourceType::Crab, ResourceType::Key})
        Items().GetResource(type, false);
    Listen();
    const auto writes = SaveFile::WriteCount();

    Items().ClearResources();

    EXPECT_EQ(raised, (std::vector<std::string>{"resource 31", "resource 24", "resource 1"}));
    ASSERT_EQ(Items().resources.size(), 1u);
    EXPECT_EQ(Items().resources[0]->type, ResourceType::None);
    // Clearing changes memory only and leaves the write to a later save.
    EXPECT_EQ(SaveFile::WriteCount(), writes);
}

TEST_F(ItemSaveDataTest, UnlockingRaisesTheRefineryTierToTheItemsLevel) {
    Tool("Sword2", ToolType::Sword, 2, RefineryType::Sword);
    Tool("Axe2", ToolType::Axe, 2, RefineryType::Axe);
    Tool("Pickaxe1", ToolType::Pickaxe, 1, RefineryType::Pickaxe);
    catalogues.Armor("Helmet2", ArmorType::Helmet, 2).refineryType = RefineryType::Tailor;
    catalogues.Armor("Chest3", ArmorType::Chestplate, 3).refineryType = RefineryType::Tailor;
    catalogues.Boot("Planet1");
    LoadAll();
    // The starting tiers are picked to give one case each: Sword and Axe lie below their tools,
    // Pickaxe lies above, and Tailor equals Helmet2 but lies below Chest3.
    Save::GameData().SetRefineryTier(RefineryType::Sword, 1);
    Save::GameData().SetRefineryTier(RefineryType::Axe, 1);
    Save::GameData().SetRefineryTier(RefineryType::Pickaxe, 4);
    Save::GameData().SetRefineryTier(RefineryType::Tailor, 2);
    Listen();

    // The first flag also equips the item and the second writes the item file. Sword2 has level 2,
    // but swords count one higher, so its refinery goes from 1 to 3.
    Items().UnlockTool("Sword2", ToolType::Sword, false, false);
    Items().UnlockTool("Axe2", ToolType::Axe, false, false);
    Items().UnlockTool("Pickaxe1", ToolType::Pickaxe, false, false);  // never lowers a tier
    // Helmet2 has level 2 and Tailor is at 2 already, so nothing is raised.
    Items().UnlockArmor("Helmet2", ArmorType::Helmet, false, false);
    Items().UnlockTool("Unknown", ToolType::Axe, false, false);  // recorded, no tier step
    // Sword is tool type 3 and Axe is 1. Only an unlock that really moves a tier raises a refresh
    // event.
    EXPECT_EQ(raised, (std::vector<std::string>{"tool 3", "tool 1"}));
    // The only call here that asks for a write. It saves the whole file, so the tools unlocked
    // before it are also found after the restart.
    Items().UnlockArmor("Chest3", ArmorType::Chestplate, false, true);

    EXPECT_EQ(raised, (std::vector<std::string>{"tool 3", "tool 1", "armor 1"}));
    EXPECT_EQ(Tier(RefineryType::Sword), 3);
    EXPECT_EQ(Tier(RefineryType::Axe), 2);
    EXPECT_EQ(Tier(RefineryType::Pickaxe), 4);
    EXPECT_EQ(Tier(RefineryType::Tailor), 3);
    EXPECT_TRUE(Items().IsToolUnlocked("Unknown"));
    EXPECT_FALSE(Items().IsToolEquipped("Unknown"));

    Restart();
    EXPECT_EQ(Tier(RefineryType::Sword), 3);
    EXPECT_EQ(Items().unlockedTools.size(), 4u);
    EXPECT_EQ(Items().unlockedArmors.size(), 2u);
}

TEST_F(ItemSaveDataTest, EquippingReplacesTheToolOfTheSameTypeAndRaisesNothing) {
    LoadAll();
    Listen();
    Items().UnlockTool("Axe1", ToolType::Axe, true, true);
    // For the equip methods the first flag also unlocks the item and the second writes the file.
    // Axe2 takes the place of Axe1 among the equipped tools, while both stay unlocked.
    Items().EquipTool("Axe2", ToolType::Axe, true, true);
    Items().EquipTool("Pickaxe1", ToolType::Pickaxe, false, true);

    // None of these keys is in the catalogue, so the unlocks have no tier step that could raise an
    // event.
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(Items().GetToolEquipped(ToolType::Axe)->key, "Axe2");
    EXPECT_EQ(Items().GetToolHighestLevel(ToolType::Axe)->key, "Axe2");
    // Pickaxe1 was equipped without being unlocked, and the highest level is looked up among the
    // unlocked tools only.
    EXPECT_EQ(Items().GetToolHighestLevel(ToolType::Pickaxe), nullptr);
    EXPECT_EQ(Read("/ItemSaveData.json"),
              R"({"saveVersion":"1.7.3","resources":[],"unlockedTools":[{"key":"Axe1","type":1},{"key":"Axe2","type":1}],)"
              R"("equippedTools":[{"key":"Axe2","type":1},{"key":"Pickaxe1","type":2}],"unlockedArmors":[],"equippedArmors":[]})");

    Items().EquipArmor("Helmet1", ArmorType::Helmet, true, false);
    Items().EquipArmor("Helmet2", ArmorType::Helmet, false, false);
    EXPECT_EQ(Items().GetArmorEquipped(ArmorType::Helmet)->key, "Helmet2");
    // Helmet2 is equipped but not unlocked, so Helmet1 remains the highest.
    EXPECT_EQ(Items().GetArmorHighestLevel(ArmorType::Helmet)->key, "Helmet1");
    EXPECT_FALSE(Items().IsArmorUnlocked("Helmet2"));
}

TEST_F(ItemSaveDataTest, RepeatedUnlockOrEquipDoesNothingNotEvenAWrite) {
    LoadAll();
    Items().UnlockTool("Axe1", ToolType::Axe, true, true);
    Items().UnlockArmor("Helmet1", ArmorType::Helmet, true, true);
    // Counted after the first unlocks. The four repeats all ask for a write, yet the count must
    // not move.
    const auto writes = SaveFile::WriteCount();
    Items().UnlockTool("Axe1", ToolType::Axe, true, true);
    Items().EquipTool("Axe1", ToolType::Axe, true, true);
    Items().UnlockArmor("Helmet1", ArmorType::Helmet, true, true);
    Items().EquipArmor("Helmet1", ArmorType::Helmet, true, true);
    EXPECT_EQ(SaveFile::WriteCount(), writes);
    EXPECT_EQ(Items().unlockedTools.size(), 1u);
}

TEST_F(ItemSaveDataTest, FileOlderThan120IsResetToTheStarterToolsWithTheirTiers) {
    Tool("Axe3", ToolType::Axe, 3, RefineryType::Axe);
    Tool("Pickaxe3", ToolType::Pickaxe, 3, RefineryType::Pickaxe);
    Tool("Sword1", ToolType::Sword, 1, RefineryType::Sword);
    catalogues.Boot("Planet1");
    // The reset also sets refinery tiers in the game save, so that one is loaded first.
    Save::GameData().Load();
    Write("/ItemSaveData.json", R"({"saveVersion":"1.1.0","resources":[{"type":1,"amount":50}],)"
                                R"("unlockedTools":[{"key":"Sword1","type":3}],"equippedTools":[{"key":"Sword1","type":3}]})");

    Save::ItemData().Load();

    // The 50 wood and Sword1 are dropped. The starter tools are Axe3 and Pickaxe3, both unlocked
    // and equipped.
    EXPECT_EQ(Read("/ItemSaveData.json"),
              R"({"saveVersion":"1.7.3","resources":[],"unlockedTools":[{"key":"Axe3","type":1},{"key":"Pickaxe3","type":2}],)"
              R"("equippedTools":[{"key":"Axe3","type":1},{"key":"Pickaxe3","type":2}],"unlockedArmors":[],"equippedArmors":[]})");
    // This has to come before the Sword check below. Reading Sword's tier adds a record for it,
    // and the closing bracket in the searched text would no longer match.
    EXPECT_NE(Read("/SaveData.json").find(R"("refineryTiersData":[{"r":3,"t":3},{"r":4,"t":3}])"), std::string::npos);
    EXPECT_EQ(Tier(RefineryType::Sword), 0);
}

TEST_F(ItemSaveDataTest, FileWithoutAVersionIsOnlyRewritten) {
    Tool("Axe1", ToolType::Axe, 1, RefineryType::Axe);
    Tool("Axe3", ToolType::Axe, 3, RefineryType::Axe);
    catalogues.Boot("Planet1");
    Save::GameData().Load();
    // Tier 4 with only Axe1 held is a gap that would unlock Axe3 in a 1.6.0 file. The unchanged
    // body below shows that a file without a version skips this step. Nor is it reset, as a game
    // file without a version is.
    Save::GameData().SetRefineryTier(RefineryType::Axe, 4);
    const std::string body = R"("resources":[{"type":2,"amount":8}],"unlockedTools":[{"key":"Axe1","type":1}],)"
                             R"("equippedTools":[{"key":"Axe1","type":1}],"unlockedArmors":[],"equippedArmors":[]})";
    Write("/ItemSaveData.json", "{" + body);

    Save::ItemData().Load();

    EXPECT_EQ(Read("/ItemSaveData.json"), R"({"saveVersion":"1.7.3",)" + body);
    EXPECT_EQ(Tier(RefineryType::Axe), 4);
}

// Loading compares the refinery's tier with the level of the highest unlocked tool. A tier more
// than one ahead unlocks and equips a tool, a tier behind is raised to the tool's level, and a
// tier exactly one ahead is left alone.
TEST_F(ItemSaveDataTest, ToolTiersAreAlignedWithTheHighestToolOfEachType) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> catalogue;  // axes: key, level
        const char* unlocked;                                // the item file's unlocked tools
        int tierBefore;
        int tierAfter;
        const char* equippedAfter;  // the axe equipped afterwards
        bool refreshed;
    };
    // In the first case tier 4 is three above Axe1, so the axe of level 4 - 1 = 3 is unlocked. In
    // the second there is no level 3 axe, and level 2 is taken instead. In the fourth the tier
    // goes from 1 to 3 because of Axe3, although Axe1 stays equipped. In the last the key Gone is
    // not in the catalogue, so Axe1 alone raises the tier from 0 to 1.
    const Case cases[] = {
        {"a tier far ahead unlocks the tool below it", {{"Axe1", 1}, {"Axe3", 3}}, R"([{"key":"Axe1","type":1}])", 4, 4, "Axe3", false},
        {"or the highest tool below that", {{"Axe1", 1}, {"Axe2", 2}}, R"([{"key":"Axe1","type":1}])", 4, 4, "Axe2", false},
        {"a tier one ahead is left", {{"Axe1", 1}, {"Axe2", 2}}, R"([{"key":"Axe1","type":1}])", 2, 2, "Axe1", false},
        {"a tier behind is raised", {{"Axe1", 1}, {"Axe3", 3}}, R"([{"key":"Axe3","type":1},{"key":"Axe1","type":1}])", 1, 3, "Axe1", true},
        {"an unknown key is skipped", {{"Axe1", 1}}, R"([{"key":"Axe1","type":1},{"key":"Gone","type":1}])", 0, 1, "Axe1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the files, the catalogue and the slots of the case
        // before are cleared by hand.
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) std::filesystem::remove(entry.path());
        catalogues.assets.tools.clear();
        for (const auto& [key, level] : c.catalogue) Tool(key, ToolType::Axe, level, RefineryType::Axe);
        catalogues.Boot("Planet1");
        FreshSlots();
        Save::GameData().Load();
        Save::GameData().SetRefineryTier(RefineryType::Axe, c.tierBefore);
        Write("/ItemSaveData.json", std::string(R"({"saveVersion":"1.6.0","unlockedTools":)") + c.unlocked +
                                        R"(,"equippedTools":[{"key":"Axe1","type":1}]})");
        raised.clear();
        // The old subscriptions are dropped before listening again; otherwise one refresh could be
        // recorded twice and would not equal the single entry expected below.
        tokens.clear();
        Listen();

        Save::ItemData().Load();

        EXPECT_EQ(Tier(RefineryType::Axe), c.tierAfter);
        EXPECT_EQ(Items().GetToolEquipped(ToolType::Axe)->key, c.equippedAfter);
        EXPECT_EQ(raised == std::vector<std::string>{"tool 1"}, c.refreshed);
        // The equipped axe is checked in the file too, so a change made while loading must have
        // been saved.
        EXPECT_NE(Read("/ItemSaveData.json").find(R"("equippedTools":[{"key":")" + std::string(c.equippedAfter)), std::string::npos);
    }
}

TEST_F(ItemSaveDataTest, SwordTiersCountOneAboveTheSwordsLevel) {
    Tool("Sword2", ToolType::Sword, 2, RefineryType::Sword);
    catalogues.Boot("Planet1");
    Save::GameData().Load();
    Write("/ItemSaveData.json", R"({"saveVersion":"1.6.0","unlockedTools":[{"key":"Sword2","type":3}]})");
    Save::ItemData().Load();
    // Level 2 + 1 = 3, the same rule on load as on unlocking.
    EXPECT_EQ(Tier(RefineryType::Sword), 3);
}

// A crafter's tier is the first of its product tiers whose piece is not held: itself, or a piece
// of its kind of a level at least as high; refineries of anything else have none.
TEST_F(ItemSaveDataTest, ACraftersTierIsItsFirstPieceNotHeld) {
    // Axe1 is in no product tier of the refinery, so holding it must not count as progress.
    Tool("Axe1", ToolType::Axe, 0, RefineryType::Axe);
    ToolData& axe2 = Tool("Axe2", ToolType::Axe, 1, RefineryType::Axe);
    ToolData& axe3 = Tool("Axe3", ToolType::Axe, 2, RefineryType::Axe);
    ArmorData& chest1 = catalogues.Armor("Chest1", ArmorType::Chestplate, 0);
    ArmorData& helmet1 = catalogues.Armor("Helmet1", ArmorType::Helmet, 0);
    // Builds a tier of one product that stands for either a tool or an armor. One argument is
    // null, and armor is only read when tool is null.
    auto piece = [this](ToolData* tool, ArmorData* armor) {
        ProductData& product = catalogues.Product(tool ? tool->key : armor->key);
        product.toolData = tool;
        product.armorData = armor;
        return Products{{ProductInfo(&product, 1)}};
    };
    RefineryData& axes = catalogues.Refinery("Axes", RefineryType::Axe);
    axes.productTiers = {piece(&axe2, nullptr), piece(&axe3, nullptr)};
    RefineryData& armors = catalogues.Refinery("Armors", RefineryType::Tailor);
    armors.productTiers = {piece(nullptr, &chest1), piece(nullptr, &helmet1)};
    RefineryData& mixed = catalogues.Refinery("Mixed", RefineryType::Trader);
    // The Coin product has neither a tool nor an armor. One such tier is enough to leave the whole
    // refinery without a crafter tier, even though its first tier is an axe.
    mixed.productTiers = {piece(&axe2, nullptr), Products{{ProductInfo(&catalogues.Product("Coin"), 1)}}};
    // No product tiers at all also gives no tier, which is not the same as tier 0.
    RefineryData& empty = catalogues.Refinery("Empty", RefineryType::Wood);
    catalogues.Boot("Planet1");

    struct Case {
        const char* name;
        std::vector<const char*> tools, armors;  // held
        int axeTier, armorTier;
    };
    // The result is the index of the first tier not held, or the number of tiers when all are
    // held. Axe3 has level 2 and so covers Axe2 of level 1: both axe tiers count and the result is
    // 2. Helmet1 alone gives 0, because the first armor tier asks for a chestplate and the search
    // stops there.
    const Case cases[] = {
        {"nothing held", {}, {}, 0, 0},
        {"a starting tool no tier makes", {"Axe1"}, {}, 0, 0},
        {"the first piece", {"Axe1", "Axe2"}, {"Chest1"}, 1, 1},
        {"a piece of another kind first", {}, {"Helmet1"}, 0, 0},
        {"a higher piece holds the lower", {"Axe3"}, {}, 2, 0},
        {"every piece", {"Axe2", "Axe3"}, {"Helmet1", "Chest1"}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Items().ClearTools();
        Items().ClearArmors();
        // Records are added straight to the list, which avoids the tier step and the write that
        // unlocking would bring.
        for (const char* key : c.tools) Items().unlockedTools.push_back(std::make_shared<Save::ItemSaveData::ToolSaveData>(key, ToolType::Axe));
        // The type is None for each armor, so the expected tiers can only come out if the piece is
        // recognised by its key.
        for (const char* key : c.armors)
            Items().unlockedArmors.push_back(std::make_shared<Save::ItemSaveData::ArmorSaveData>(key, ArmorType::None));
        EXPECT_EQ(CrafterTier(Items(), axes), c.axeTier);
        EXPECT_EQ(CrafterTier(Items(), armors), c.armorTier);
        EXPECT_EQ(CrafterTier(Items(), mixed), std::nullopt);
        EXPECT_EQ(CrafterTier(Items(), empty), std::nullopt);
    }
}

}  // namespace

namespace {

// AddResource raises the active-resources event first and the refresh event second. It has to ask
// EventManager for the set again in between, because a reference kept from before the first event
// would point to a freed set.
TEST_F(ItemSaveDataTest, AListenerThatReplacesTheEventSetLeavesTheRefreshToTheNewSet) {
    LoadAll();
    std::vector<std::string> heard;
    // Lives outside the callback, so the new subscription is still open when the refresh event
    // comes.
    std::vector<engine::Subscription> kept;
    // This token belongs to the old set and is destroyed only at the end of the test, so a
    // subscription has to cope with outliving its event.
    auto first = EventManager::Events().OnActiveResourcesChanged().Subscribe([&](const std::vector<ResourceType>&) {
        // A load sequence starting from inside the event: the old set is freed here.
        EventManager::Initialize();
        kept.push_back(EventManager::Events().RefreshResources()[static_cast<int>(ResourceType::Wood)]->Subscribe(
            [&] { heard.push_back("refresh in the new set"); }));
    });

    Items().AddResource(ResourceType::Wood, 2, true);

    EXPECT_EQ(heard, std::vector<std::string>{"refresh in the new set"});
    // The amount was changed before the events were raised, so replacing the set does not lose it.
    EXPECT_EQ(Items().GetResource(ResourceType::Wood, false)->amount, 2);
}

}  // namespace
