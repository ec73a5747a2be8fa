// The first planet's fights and its end, from prepared saves. From saves/FirstPlanetArmed the
// whole trolls' gang comes at the player by the pickaxe crafter's house and falls, one troll after
// another, to the second sword. From saves/FirstPlanetTowerUnfinished (every construction stage
// paid but the tower's last) the tower takes its last stage, and the player walks to the launch
// pad, where the rocket takes the player aboard and flies to SeaPlanet with what was left of the
// resources. Each checked at chosen frames of one run through its summaries, and in the saves.
#include "game/core/TempFolder.h"
#include "game/playthrough/GameRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace qv::playthrough {
namespace {

constexpr int WOOD = 1, ROCK = 2, PLANK = 3, STEEL = 4, AZURITE = 8;  // resource type numbers

int Held(const nlohmann::json& summary, int type) {
    const nlohmann::json& resources = summary["resources"];
    const std::string key = std::to_string(type);
    return resources.contains(key) ? resources[key].get<int>() : 0;
}

// The NPCs of that record's name alive in the summary.
std::vector<nlohmann::json> Alive(const nlohmann::json& summary, const std::string& name) {
    std::vector<nlohmann::json> alive;
    for (const nlohmann::json& npc : summary["npcs"])
        if (npc["name"] == name) alive.push_back(npc);
    return alive;
}

// The plan's run from a fresh copy of the prepared save; empty after a failure.
std::map<int, nlohmann::json> Play(const std::string& plan, const std::string& save, int frames,
                                   std::vector<int> summaryAt, const std::filesystem::path& dataDir) {
    std::string log;
    std::map<int, nlohmann::json> at = PlayFromSave(plan, save, frames, std::move(summaryAt), dataDir, &log);
    if (at.empty()) ADD_FAILURE() << log;
    return at;
}

TEST(FirstPlanetGang, TheWholeTrollsGangComesAtThePlayerAndFallsOneAfterAnother) {
    qv::test::TempFolder temp;
    const std::filesystem::path data = temp.Path() / "play";
    const std::map<int, nlohmann::json> at =
        Play("FirstPlanetGangOfTrolls.plan", "saves/FirstPlanetArmed", 2580, {400, 530, 1400, 2030}, data);
    ASSERT_FALSE(at.empty());
    for (const auto& [frame, summary] : at) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_EQ(summary["gameState"], "Gameplay");
        EXPECT_EQ(summary["level"], 0);
        EXPECT_TRUE(summary["player"]["alive"].get<bool>());
    }
    const auto trolls = [&](int frame) { return Alive(at.at(frame), "Troll"); };
    // At the camp the gang of three waits; by the house all three come for the player.
    ASSERT_EQ(trolls(400).size(), 3u);
    for (const nlohmann::json& troll : trolls(400)) EXPECT_EQ(troll["behaviour"], "IdleBehaviour");
    ASSERT_EQ(trolls(530).size(), 3u);
    for (const nlohmann::json& troll : trolls(530)) EXPECT_EQ(troll["target"], "Player") << troll;
    // One falls, then the next (the fight drags them past their leash now and then, and the
    // player goes after them), then the last.
    EXPECT_EQ(trolls(1400).size(), 2u);
    EXPECT_EQ(trolls(2030).size(), 1u);
    EXPECT_TRUE(trolls(2580).empty()) << "the gang is beaten";
    EXPECT_EQ(Alive(at.at(2580), "Bandit").size(), 2u) << "the bandits across the bridge are left";
    const double full = at.at(400)["player"]["health"].get<double>();
    EXPECT_LT(at.at(2580)["player"]["health"].get<double>(), full) << "the trolls struck the player";
    // The fight goes over the house's site, which takes both its stages on the way.
    EXPECT_EQ(Held(at.at(400), WOOD), 20);
    EXPECT_EQ(Held(at.at(2580), WOOD), 12);
    EXPECT_EQ(Held(at.at(2580), PLANK), 20);
    EXPECT_EQ(Held(at.at(2580), ROCK), 14);

    const Progress saved = ReadProgress(data);
    ASSERT_TRUE(saved.readable) << saved.problem;
    EXPECT_EQ(saved.level, 0);
    EXPECT_EQ(saved.planet, 0);
    EXPECT_EQ(saved.tools, (std::vector<std::string>{"Axe2", "Sword1", "Sword2"}));
    EXPECT_EQ(saved.armors, (std::vector<std::string>{"Chestplate1", "Helmet1"}));
    EXPECT_EQ(saved.constructionStages, 6) << "the bridge and the house, each with both stages and complete";
    EXPECT_EQ(SavedResource(data, WOOD), 12);
    EXPECT_EQ(SavedResource(data, PLANK), 20);
}

TEST(FirstPlanetGang, TheTowersLastStageThenTheRocketTakesThePlayerToSeaPlanet) {
    qv::test::TempFolder temp;
    const std::filesystem::path data = temp.Path() / "play";
    const std::map<int, nlohmann::json> at =
        Play("FirstPlanetLastStageAndTheRocket.plan", "saves/FirstPlanetTowerUnfinished", 1660, {400, 560, 1400, 1420}, data);
    ASSERT_FALSE(at.empty());
    const auto rocketStarted = [&](int frame) { return at.at(frame)["setPieces"]["rocket"]["started"].get<bool>(); };
    // The tower takes its last 3 azurite as the player comes near.
    EXPECT_EQ(Held(at.at(400), AZURITE), 4);
    EXPECT_EQ(Held(at.at(560), AZURITE), 1);
    // Nothing starts the rocket but the launch pad.
    EXPECT_FALSE(rocketStarted(1400));
    EXPECT_TRUE(rocketStarted(1420));
    for (const int frame : {400, 560, 1400, 1420}) {
        EXPECT_EQ(at.at(frame)["levelObject"], "ManualLevel_Planet1 (0)") << frame;
        EXPECT_TRUE(at.at(frame)["player"]["alive"].get<bool>()) << frame;
    }
    // Launched: SeaPlanet is the level, with the resources the first planet left.
    const nlohmann::json& sea = at.at(1660);
    EXPECT_EQ(sea["levelObject"], "ManualLevel_SeaPlanet (2)");
    EXPECT_EQ(sea["level"], 2);
    EXPECT_EQ(sea["planet"], 2);
    for (const auto& [type, amount] : std::map<int, int>{{WOOD, 6}, {ROCK, 12}, {PLANK, 14}, {STEEL, 6}, {AZURITE, 1}}) {
        EXPECT_EQ(Held(sea, type), amount) << "type " << type;
        EXPECT_EQ(SavedResource(data, type), amount) << "type " << type;
    }

    const Progress saved = ReadProgress(data);
    ASSERT_TRUE(saved.readable) << saved.problem;
    EXPECT_EQ(saved.level, 2);
    EXPECT_EQ(saved.planet, 2);
    EXPECT_EQ(saved.constructionStages, 9) << "the bridge, the house and the tower, each with both stages and complete";
    EXPECT_TRUE(DamagedCopies(data).empty());
}

}  // namespace
}  // namespace qv::playthrough
