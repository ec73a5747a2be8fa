// The kraken played from outside: reached through SeaPlanet's far portal, and fought to its death
// on KrakenPlanet from a prepared save with the tools the first planet gives, checked at chosen
// frames through the run's summary and the save files.
#include "game/core/TempFolder.h"
#include "game/playthrough/GameRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

namespace qv::playthrough {
namespace {

double Health(const nlohmann::json& kraken, int leg) { return kraken["legs"][leg]["health"].get<double>(); }

constexpr int WOOD = 1;
constexpr double LEG_HEALTH = 24;
const nlohmann::json DANGEROUS = {0.45, 0.9, 0.3};
const nlohmann::json SAFE = {0.55, 0.8, 0.95};

class KrakenPlaythrough : public ::testing::Test {
protected:
    qv::test::TempFolder temp;

    // One run from a fresh copy of the prepared save, with the summaries at `frames` (the last
    // one is the run's end).
    std::map<int, nlohmann::json> Play(const std::string& recording, const std::string& save, std::vector<int> frames,
                                       std::filesystem::path& data) {
        data = temp.Path() / recording;
        std::filesystem::create_directories(data);
        PrepareSave(save, data);
        RunOptions options;
        options.replay = Recording(recording);
        options.dataDir = data;
        options.frames = frames.back();
        frames.pop_back();
        options.summaryAt = frames;
        std::string log;
        std::map<int, nlohmann::json> summaries = RunGameAt(options, &log);
        EXPECT_FALSE(summaries.empty()) << log;
        const Progress saved = ReadProgress(data);
        EXPECT_TRUE(saved.readable) << saved.problem;
        EXPECT_TRUE(DamagedCopies(data).empty());
        return summaries;
    }

    static void OnKrakenPlanet(const nlohmann::json& s) {
        EXPECT_EQ(s["gameState"], "Gameplay");
        EXPECT_EQ(s["levelObject"], "ManualLevel_KrakenPlanet (3)");
        EXPECT_EQ(s["level"], 3);
        EXPECT_EQ(s["planet"], 3);
    }
};

// SeaPlanet to the kraken: sailed across, the player walks into the portal of the far continent
// and arrives on KrakenPlanet beside the lagoon, outside the kraken's reach, so it sleeps; walked
// down to the sand it wakes, and the first axe chips at the legs by the shore.
TEST_F(KrakenPlaythrough, ThePortalOfTheFarContinentLeadsToASleepingKrakenThatWakesAsThePlayerComes) {
    std::filesystem::path data;
    auto at = Play("SeaPlanetPortalToTheKraken.replay", "saves/SeaPlanet", {1500, 1750}, data);
    ASSERT_EQ(at.size(), 2u);
    {
        SCOPED_TRACE("through the portal: KrakenPlanet is played and saved, its kraken asleep");
        const nlohmann::json& s = at[1500];
        OnKrakenPlanet(s);
        const nlohmann::json& kraken = s["setPieces"]["kraken"];
        EXPECT_TRUE(kraken["alive"].get<bool>());
        EXPECT_FALSE(kraken["activated"].get<bool>()) << "the spawn stands outside the trigger that wakes it";
        EXPECT_TRUE(kraken["poisoned"].get<bool>());
        EXPECT_TRUE(s["player"]["alive"].get<bool>());
    }
    {
        SCOPED_TRACE("down on the lagoon's sand: awake, and the legs take the axe's hits");
        const nlohmann::json& s = at[1750];
        OnKrakenPlanet(s);
        const nlohmann::json& kraken = s["setPieces"]["kraken"];
        EXPECT_TRUE(kraken["activated"].get<bool>());
        EXPECT_EQ(kraken["legsAlive"], 6);
        double wounds = 0;
        for (int leg = 0; leg < 6; ++leg) wounds += LEG_HEALTH - Health(kraken, leg);
        EXPECT_GT(wounds, 0);
    }
    const Progress saved = ReadProgress(data);
    EXPECT_EQ(saved.level, 3);
    EXPECT_EQ(saved.planet, 3);
    EXPECT_EQ(SavedResource(data, WOOD), 15) << "the fare paid on SeaPlanet stays paid";
}

// KrakenPlanet with the first planet's tools (Sword2, Axe3, Pickaxe2): the player keeps to the
// sand in front of a leg and hits it with the sword, follows the legs round when they turn and
// steps aside off the warned tiles before each slam, never into the poisoned lagoon, so the
// player is never worn down; when the last leg is cut the kraken dies and its lagoon turns safe.
// Nothing of the kraken is saved.
TEST_F(KrakenPlaythrough, EveryLegIsCutAndTheKrakensDeathClearsThePoison) {
    std::filesystem::path data;
    std::vector<int> frames = {400, 2900, 4200};
    for (int f = 800; f < 4400; f += 400) frames.push_back(f);
    std::sort(frames.begin(), frames.end());
    frames.push_back(4450);
    auto at = Play("KrakenPlanetCutEveryLeg.plan", "saves/KrakenPlanet", frames, data);
    ASSERT_EQ(at.size(), frames.size());
    {
        SCOPED_TRACE("at the spawn: the kraken sleeps in its poisoned lagoon");
        const nlohmann::json& s = at[400];
        OnKrakenPlanet(s);
        const nlohmann::json& kraken = s["setPieces"]["kraken"];
        EXPECT_FALSE(kraken["activated"].get<bool>());
        EXPECT_EQ(kraken["legsAlive"], 6);
        EXPECT_TRUE(kraken["poisoned"].get<bool>());
        EXPECT_TRUE(kraken["poisonEmitting"].get<bool>());
        EXPECT_EQ(kraken["seaColor"], DANGEROUS);
    }
    {
        SCOPED_TRACE("at the first leg: awake, the sword wounds it, and its bar shows along the leg");
        const nlohmann::json& kraken = at[800]["setPieces"]["kraken"];
        EXPECT_TRUE(kraken["activated"].get<bool>());
        EXPECT_LT(Health(kraken, 0), LEG_HEALTH);
        EXPECT_GT(Health(kraken, 0), 0);
        const nlohmann::json& leg = kraken["legs"][0];
        EXPECT_TRUE(leg["barShown"].get<bool>());
        // Between the legs, a leg standing: within its height (it stands 6 tall), not floating above
        // it out of the close camera's view (the bar rides on the leg, down to the sand in a slam).
        EXPECT_GT(leg["barHeight"].get<double>(), 1.5);
        EXPECT_LT(leg["barHeight"].get<double>(), 4.5);
        EXPECT_FALSE(kraken["legs"][1]["barShown"].get<bool>()) << "an unhurt leg shows no bar";
    }
    for (const auto& [frame, s] : at) {
        SCOPED_TRACE("frame " + std::to_string(frame) + ": the player is never worn down");
        EXPECT_TRUE(s["player"]["alive"].get<bool>());
        EXPECT_GT(s["player"]["health"].get<double>(), 60);
    }
    {
        SCOPED_TRACE("the first leg is cut");
        const nlohmann::json& kraken = at[2900]["setPieces"]["kraken"];
        EXPECT_EQ(Health(kraken, 1), 0);
        EXPECT_EQ(kraken["legsAlive"], 5);
        EXPECT_FALSE(kraken["legs"][1]["barShown"].get<bool>()) << "a cut leg's bar hides";
        EXPECT_TRUE(kraken["alive"].get<bool>());
    }
    {
        SCOPED_TRACE("one leg left, the lagoon still poisoned");
        const nlohmann::json& kraken = at[4200]["setPieces"]["kraken"];
        EXPECT_EQ(kraken["legsAlive"], 1);
        EXPECT_TRUE(kraken["alive"].get<bool>());
        EXPECT_TRUE(kraken["poisoned"].get<bool>());
    }
    {
        SCOPED_TRACE("the last leg cut: the kraken is dead and its lagoon safe");
        const nlohmann::json& s = at[4450];
        OnKrakenPlanet(s);
        const nlohmann::json& kraken = s["setPieces"]["kraken"];
        EXPECT_FALSE(kraken["alive"].get<bool>());
        EXPECT_EQ(kraken["legsAlive"], 0);
        for (int leg = 0; leg < 6; ++leg) EXPECT_EQ(Health(kraken, leg), 0) << leg;
        EXPECT_FALSE(kraken["poisoned"].get<bool>());
        EXPECT_FALSE(kraken["poisonEmitting"].get<bool>());
        EXPECT_EQ(kraken["seaColor"], SAFE);
    }
    // The level's record holds nothing of the kraken; the tools and resources are as they were.
    const nlohmann::json game = ReadSaveFile(data / "SaveData.json");
    EXPECT_EQ(game["currentLevel"], 3);
    nlohmann::json level;
    for (const auto& record : game["levels"])
        if (record.value("i", -1) == 3) level = record;
    ASSERT_TRUE(level.is_object());
    for (const char* list : {"p", "r", "c", "s", "m", "ms"}) EXPECT_TRUE(level[list].empty()) << list;
    const Progress saved = ReadProgress(data);
    EXPECT_EQ(saved.tools, (std::vector<std::string>{"Axe3", "Pickaxe2", "Sword2"}));
    EXPECT_EQ(SavedResource(data, WOOD), 15);
}

}  // namespace
}  // namespace qv::playthrough
