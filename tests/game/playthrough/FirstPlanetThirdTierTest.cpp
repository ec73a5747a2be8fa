// The first planet's third tiers played from outside, from a prepared save (saves/FirstPlanetTowered:
// the house, the tower and both pickaxes, with planks and steel gathered since): the axe crafter
// offers and makes the third axe, which cuts the ancient tree that the second cannot; the second
// pickaxe mines the amethyst crystal; and the armor crafter makes the second chestplate and
// helmet, each worn at once for more health. Checked at chosen frames of one run through its
// summaries, and through the save files.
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

constexpr int WOOD = 1, PLANK = 3, STEEL = 4, AMETHYST = 9;  // resource type numbers
constexpr int LENGTH = 1250;                                  // frames of the plan

int Held(const nlohmann::json& summary, int type) {
    const nlohmann::json& resources = summary["resources"];
    const std::string key = std::to_string(type);
    return resources.contains(key) ? resources[key].get<int>() : 0;
}

bool Holds(const nlohmann::json& list, const std::string& key) { return std::find(list.begin(), list.end(), key) != list.end(); }

// The label of the crafter's single-order button on screen (its product's icon), or empty.
std::string Offered(const nlohmann::json& summary) {
    for (const nlohmann::json& button : summary["buttons"])
        if (button["name"] == "Single") return button["label"].get<std::string>();
    return {};
}

TEST(FirstPlanetThirdTier, CraftsTheThirdAxeMinesAmethystAndWearsTheSecondArmor) {
    qv::test::TempFolder temp;
    RunOptions options;
    options.replay = Recording("FirstPlanetThirdAxeAmethystAndArmor.plan");
    options.dataDir = temp.Path() / "play";
    options.frames = LENGTH;
    options.summaryAt = {399, 516, 520, 599, 880, 960, 1119, 1122, 1164};
    PrepareSave("saves/FirstPlanetTowered", options.dataDir);
    std::string log;
    std::map<int, nlohmann::json> at = RunGameAt(options, &log);
    ASSERT_EQ(at.size(), options.summaryAt.size() + 1) << log;
    for (const auto& [frame, summary] : at) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_EQ(summary["gameState"], "Gameplay");
        EXPECT_EQ(summary["level"], 0);
        EXPECT_TRUE(summary["player"]["alive"].get<bool>());
    }
    const auto health = [&](int frame) { return at[frame]["player"]["health"].get<double>(); };
    const auto node = [&](int frame, const char* name) { return at[frame]["resourceNodes"][name].get<double>(); };

    // The axe crafter, which holds the second axe's order in the save, offers the third.
    EXPECT_NE(Offered(at[516]).find("Axe3"), std::string::npos) << Offered(at[516]);
    EXPECT_FALSE(Holds(at[516]["tools"], "Axe3"));
    EXPECT_TRUE(Holds(at[520]["tools"], "Axe3"));
    EXPECT_EQ(Held(at[520], PLANK), Held(at[399], PLANK) - 8);
    EXPECT_EQ(Held(at[520], STEEL), Held(at[399], STEEL) - 3);

    // The second pickaxe mines the amethyst crystal to nothing: 10 points for 5 amethyst.
    EXPECT_EQ(node(399, "CrystalMedium2"), 10);
    EXPECT_LT(node(599, "CrystalMedium2"), 10);
    EXPECT_EQ(node(880, "CrystalMedium2"), 0);
    EXPECT_EQ(Held(at[880], AMETHYST), 5);

    // The ancient tree yields to the third axe: two strikes, 7 points for 7 wood.
    EXPECT_EQ(node(880, "TreeLarge3"), node(399, "TreeLarge3"));
    EXPECT_NEAR(node(960, "TreeLarge3"), node(880, "TreeLarge3") - 7, 0.01);
    EXPECT_EQ(Held(at[960], WOOD), Held(at[880], WOOD) + 7);

    // The armor crafter: the second chestplate, then the second helmet, each worn at once and
    // raising the player's health by 15 over the first piece of its kind.
    EXPECT_NE(Offered(at[1119]).find("Chestplate2"), std::string::npos) << Offered(at[1119]);
    EXPECT_EQ(at[1122]["armors"], nlohmann::json::array({"Helmet1", "Chestplate2"}));
    EXPECT_EQ(Held(at[1122], PLANK), Held(at[960], PLANK) - 12);
    EXPECT_EQ(Held(at[1122], STEEL), Held(at[960], STEEL) - 6);
    EXPECT_EQ(health(1122), health(520) + 15);
    EXPECT_NE(Offered(at[1122]).find("Helmet2"), std::string::npos) << Offered(at[1122]);
    EXPECT_EQ(at[1164]["armors"], nlohmann::json::array({"Chestplate2", "Helmet2"}));
    EXPECT_EQ(Held(at[1164], PLANK), Held(at[1122], PLANK) - 15);
    EXPECT_EQ(Held(at[1164], STEEL), Held(at[1122], STEEL) - 8);
    EXPECT_EQ(health(1164), health(520) + 30);
    EXPECT_EQ(Offered(at[1164]), "") << "the armor crafter has made its last piece";

    const Progress saved = ReadProgress(options.dataDir);
    ASSERT_TRUE(saved.readable) << saved.problem;
    EXPECT_EQ(saved.tools, (std::vector<std::string>{"Axe2", "Axe3", "Pickaxe1", "Pickaxe2", "Sword1", "Sword2"}));
    EXPECT_EQ(saved.armors, (std::vector<std::string>{"Chestplate1", "Chestplate2", "Helmet1", "Helmet2"}));
    EXPECT_EQ(saved.refineryTiers, 11 + 1 + 2) << "an order at the axe crafter and two at the armor crafter";
    const nlohmann::json items = ReadSaveFile(options.dataDir / "ItemSaveData.json");
    ASSERT_TRUE(items.is_object());
    EXPECT_EQ(items["equippedArmors"], nlohmann::json::parse(R"([{"key":"Chestplate2","type":1},{"key":"Helmet2","type":2}])"));
    EXPECT_TRUE(Holds(at[LENGTH]["tools"], "Axe3"));
}

}  // namespace
}  // namespace qv::playthrough
