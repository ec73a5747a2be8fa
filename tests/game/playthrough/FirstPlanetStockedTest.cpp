// The first planet from a prepared save (saves/FirstPlanetStocked: what a player has gathered by
// then, so that the plan need not cut every tree again): steel ordered at the rock refinery,
// both swords from the sword crafter, the pickaxe crafter's house paid its first stage on the
// way to the trolls, and a troll that strikes the player fought with the second sword until it
// falls. Then, from a save with the bridge built, the first armor crafted and worn and the
// bandits' gang beaten with the second sword; and from where that play ends, the house's second
// stage, both pickaxes, the pickaxe on a rock and a crystal, the tower, and the rock growing back.
// Each checked at chosen frames of one run through its summaries, and through the save files.
#include "game/core/TempFolder.h"
#include "game/playthrough/GameRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace qv::playthrough {
namespace {

constexpr int WOOD = 1, ROCK = 2, PLANK = 3, STEEL = 4, AZURITE = 8, AMETHYST = 9;  // resource type numbers

int Held(const nlohmann::json& summary, int type) {
    const nlohmann::json& resources = summary["resources"];
    const std::string key = std::to_string(type);
    return resources.contains(key) ? resources[key].get<int>() : 0;
}

bool Holds(const nlohmann::json& list, const std::string& key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

// One play of the plan from a fresh copy of the prepared save (GameRun's PlayFromSave); at each
// summary the game is played on the first planet with the player alive. Empty (after a failure)
// when the run failed.
std::map<int, nlohmann::json> PlayOnFirstPlanet(const std::string& plan, const std::string& save, int frames,
                                                std::vector<int> summaryAt, const std::filesystem::path& dataDir) {
    std::string log;
    std::map<int, nlohmann::json> at = PlayFromSave(plan, save, frames, std::move(summaryAt), dataDir, &log);
    if (at.empty()) {
        ADD_FAILURE() << log;
        return {};
    }
    for (const auto& [frame, summary] : at) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_EQ(summary["gameState"], "Gameplay");
        EXPECT_EQ(summary["level"], 0);
        EXPECT_TRUE(summary["player"]["alive"].get<bool>());
    }
    return at;
}

TEST(FirstPlanetStocked, RefinesCraftsBothSwordsPaysAStageAndBeatsATroll) {
    qv::test::TempFolder temp;
    const std::filesystem::path data = temp.Path() / "play";
    std::map<int, nlohmann::json> at =
        PlayOnFirstPlanet("FirstPlanetStockedSwordsAndATroll.plan", "saves/FirstPlanetStocked", 1641,
                          {399, 520, 522, 720, 722, 784, 1200, 1560}, data);
    ASSERT_FALSE(at.empty());
    // The save's stock, then 4 rock into the rock refinery, whose steel comes out and flies home.
    EXPECT_EQ(Held(at[399], ROCK), 30);
    EXPECT_EQ(Held(at[522], ROCK), 26);
    EXPECT_EQ(Held(at[720], STEEL), 13);
    // The sword crafter: 4 steel for the first sword, 6 steel and 3 amethyst for the second, each
    // held as soon as it is paid.
    EXPECT_EQ(at[720]["tools"], nlohmann::json::array());
    EXPECT_EQ(at[722]["tools"], nlohmann::json::array({"Sword1"}));
    EXPECT_EQ(Held(at[722], STEEL), 9);
    EXPECT_EQ(at[784]["tools"], nlohmann::json::array({"Sword2"}));
    EXPECT_EQ(Held(at[784], STEEL), 3);
    EXPECT_EQ(Held(at[784], AMETHYST), 3);
    // On the way the pickaxe crafter's house takes 8 wood; then the troll strikes, and the sword
    // wears it down until it falls.
    EXPECT_EQ(Held(at[1200], WOOD), 32);
    EXPECT_LT(at[1200]["player"]["health"].get<double>(), at[784]["player"]["health"].get<double>());
    EXPECT_LT(at[1560]["nearestNpcHealth"].get<double>(), at[1200]["nearestNpcHealth"].get<double>());
    EXPECT_EQ(at[1641]["npcsAlive"].get<int>(), at[1560]["npcsAlive"].get<int>() - 1) << "the troll fell";

    const Progress saved = ReadProgress(data);
    ASSERT_TRUE(saved.readable) << saved.problem;
    EXPECT_EQ(saved.tools, (std::vector<std::string>{"Sword1", "Sword2"}));
    EXPECT_EQ(saved.constructionStages, 1) << "the house's first stage";
    EXPECT_EQ(saved.refineryTiers, 4) << "the sword crafter's third tier and the rock refinery's second";
}

// Each piece of armor raises the player's health as soon as it is worn; with both swords and
// both pieces the player outlasts the bandits, whose knock-back an axe does not.
TEST(FirstPlanetStocked, WearsTheFirstArmorCraftsBothSwordsAndBeatsTheBandits) {
    qv::test::TempFolder temp;
    const std::filesystem::path data = temp.Path() / "play";
    std::map<int, nlohmann::json> at =
        PlayOnFirstPlanet("FirstPlanetArmorSwordsAndTheBandits.plan", "saves/FirstPlanetBridged", 1746,
                          {399, 470, 591, 722, 782, 900, 1300}, data);
    ASSERT_FALSE(at.empty());
    const auto health = [&](int frame) { return at[frame]["player"]["health"].get<double>(); };
    // The armor crafter: 6 planks for the chestplate, then 8 planks and 2 steel for the helmet
    // (its panel shows the helmet's price after the first order), each worn for 10 more health.
    EXPECT_EQ(Held(at[399], PLANK), 40);
    EXPECT_EQ(at[399]["armors"], nlohmann::json::array());
    EXPECT_EQ(at[470]["armors"], nlohmann::json::array({"Chestplate1"}));
    EXPECT_EQ(Held(at[470], PLANK), 34);
    EXPECT_EQ(health(470), health(399) + 10);
    EXPECT_EQ(at[591]["armors"], nlohmann::json::array({"Chestplate1", "Helmet1"}));
    EXPECT_EQ(Held(at[591], PLANK), 26);
    EXPECT_EQ(Held(at[591], STEEL), 20);
    EXPECT_EQ(health(591), health(399) + 20);
    // Both swords, the second for 6 steel and all 3 amethyst.
    EXPECT_TRUE(Holds(at[722]["tools"], "Sword1"));
    EXPECT_TRUE(Holds(at[782]["tools"], "Sword2"));
    EXPECT_EQ(Held(at[782], STEEL), 10);
    EXPECT_EQ(Held(at[782], AMETHYST), 0);
    // Over the bridge both bandits come at the player, strike, and fall to the sword.
    EXPECT_EQ(at[900]["npcsAlive"], 5);
    EXPECT_LT(health(1300), health(782));
    EXPECT_EQ(at[1746]["npcsAlive"], 3) << "the bandits' gang of two is beaten; the trolls are left";

    const Progress saved = ReadProgress(data);
    ASSERT_TRUE(saved.readable) << saved.problem;
    EXPECT_EQ(saved.armors, (std::vector<std::string>{"Chestplate1", "Helmet1"}));
    EXPECT_EQ(saved.tools, (std::vector<std::string>{"Axe2", "Sword1", "Sword2"}));
    EXPECT_EQ(saved.refineryTiers, 4 + 2 + 3) << "the save's wood refinery and axe crafter, the armor and sword "
                                                 "crafters";
}

TEST(FirstPlanetStocked, BuildsTheHouseAndTheTowerAndMinesWithThePickaxesFromTheCrafterItOpens) {
    qv::test::TempFolder temp;
    const std::filesystem::path data = temp.Path() / "play";
    std::map<int, nlohmann::json> at =
        PlayOnFirstPlanet("FirstPlanetHouseTowerAndPickaxes.plan", "saves/FirstPlanetArmed", 3060,
                          {399, 900, 1640, 1643, 1705, 1970, 2154, 2470}, data);
    ASSERT_FALSE(at.empty());
    const auto node = [&](int frame, const char* name) { return at[frame]["resourceNodes"][name].get<double>(); };
    // The house: 8 wood, then 6 planks and 4 rock (the tower beside it takes a rock and a steel).
    EXPECT_EQ(Held(at[399], WOOD), 20);
    EXPECT_EQ(Held(at[900], WOOD), 12);
    EXPECT_EQ(Held(at[900], PLANK), 20);
    EXPECT_EQ(Held(at[900], ROCK), 13);
    // The crafter the house opens: 6 wood for the first pickaxe, 6 planks and 2 steel for the second.
    EXPECT_FALSE(Holds(at[1640]["tools"], "Pickaxe1"));
    EXPECT_TRUE(Holds(at[1643]["tools"], "Pickaxe1"));
    EXPECT_EQ(Held(at[1643], WOOD), 6);
    EXPECT_TRUE(Holds(at[1705]["tools"], "Pickaxe2"));
    EXPECT_EQ(Held(at[1705], PLANK), 14);
    EXPECT_EQ(Held(at[1705], STEEL), 7);
    // The pickaxe takes the small rock to nothing for 4 rock, and the azurite crystal for 3.
    EXPECT_GT(node(1705, "RockSmall1"), 0);
    EXPECT_EQ(node(1970, "RockSmall1"), 0);
    EXPECT_EQ(Held(at[1970], ROCK), 17);
    EXPECT_EQ(node(2154, "CrystalMedium1"), 0);
    EXPECT_EQ(Held(at[2154], AZURITE), 4);
    // The tower: the rest of its 6 rock and 2 steel, then 3 azurite.
    EXPECT_EQ(Held(at[2470], ROCK), 12);
    EXPECT_EQ(Held(at[2470], STEEL), 6);
    EXPECT_EQ(Held(at[2470], AZURITE), 1);
    // The rock grows back whole after its delay; the crystal is not yet due.
    EXPECT_EQ(node(3060, "RockSmall1"), node(399, "RockSmall1"));
    EXPECT_EQ(node(3060, "CrystalMedium1"), 0);

    const Progress saved = ReadProgress(data);
    ASSERT_TRUE(saved.readable) << saved.problem;
    EXPECT_EQ(saved.constructionStages, 9) << "the bridge, the house and the tower, each with both stages and complete";
    EXPECT_EQ(saved.tools, (std::vector<std::string>{"Axe2", "Pickaxe1", "Pickaxe2", "Sword1", "Sword2"}));
    EXPECT_EQ(saved.refineryTiers, 9 + 2) << "the pickaxe crafter's two orders";
}

}  // namespace
}  // namespace qv::playthrough
