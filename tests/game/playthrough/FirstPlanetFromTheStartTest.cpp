// The first planet played from an empty data folder by a plan, as a player would: the main menu
// and Start, the loot pile, the axe on three trees with the pieces flying home, the wood
// refinery's planks, the second axe from the axe crafter, both stages of the bridge paid, and the
// bandits coming over it to strike the player, who turns on them. Checked at chosen frames of one run
// through its summaries, and through the save files where the run ends. Then offline production:
// closed with planks on order, the game started again later by the wall clock has made what the
// clock says, and not more.
#include "game/core/TempFolder.h"
#include "game/playthrough/GameRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace qv::playthrough {
namespace {

const char* const FROM_THE_START = "FirstPlanetFromTheStart.plan";
constexpr int LENGTH = 2639;       // frames of the plan
constexpr int ORDERED = 842;       // both plank orders are in by this frame
constexpr int WOOD = 1, PLANK = 3;  // resource type numbers

bool Equipped(const nlohmann::json& summary, const std::string& tool) {
    for (const auto& key : summary["tools"])
        if (key == tool) return true;
    return false;
}

class FirstPlanetFromTheStart : public ::testing::Test {
protected:
    qv::test::TempFolder temp;

    RunOptions Options(const std::string& folder, int frames) const {
        RunOptions options;
        options.replay = Recording(FROM_THE_START);
        options.dataDir = temp.Path() / folder;
        options.frames = frames;
        return options;
    }
};

TEST_F(FirstPlanetFromTheStart, HarvestsRefinesCraftsBuildsAndFights) {
    RunOptions options = Options("play", LENGTH);
    options.summaryAt = {299, 700, 800, 802, 1000, 1270, 1290, 1400, 1560, 1800, 2400, 2500};
    std::string log;
    std::map<int, nlohmann::json> at = RunGameAt(options, &log);
    ASSERT_EQ(at.size(), options.summaryAt.size() + 1) << log;
    for (const auto& [frame, summary] : at) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_EQ(summary["planet"], 0);
        EXPECT_EQ(summary["level"], 0);
        EXPECT_TRUE(summary["player"]["alive"].get<bool>());
        EXPECT_EQ(summary["gameState"], frame < 300 ? "MainMenu" : "Gameplay");
    }
    EXPECT_EQ(Held(at[299], WOOD), 0);
    // The loot pile (10 wood, 4 planks), then the axe on the tree below it.
    EXPECT_EQ(Held(at[700], PLANK), 4);
    EXPECT_GT(Held(at[700], WOOD), 11);
    // At the wood refinery, its button shows; pressed, it takes 5 wood, and 8 more.
    bool refineShown = false;
    for (const auto& button : at[800]["buttons"]) refineShown = refineShown || button["name"] == "Single";
    EXPECT_TRUE(refineShown);
    EXPECT_EQ(Held(at[802], WOOD), Held(at[800], WOOD) - 5);
    // Its planks come out while the player cuts the next tree: 2, then 3 more.
    EXPECT_EQ(Held(at[1000], PLANK), 6);
    EXPECT_EQ(Held(at[1270], PLANK), 9);
    EXPECT_GT(Held(at[1000], WOOD), Held(at[802], WOOD) - 8);
    // The axe crafter: 4 planks for the second axe, which the player then holds.
    EXPECT_FALSE(Equipped(at[1270], "Axe2"));
    EXPECT_TRUE(Equipped(at[1290], "Axe2"));
    EXPECT_EQ(Held(at[1290], PLANK), 5);
    // The big tree, then the bridge: 6 wood for its first stage, 4 planks for its second.
    EXPECT_GT(Held(at[1560], WOOD), Held(at[1400], WOOD));
    EXPECT_EQ(Held(at[1800], WOOD), Held(at[1560], WOOD) - 6);
    EXPECT_EQ(Held(at[2400], PLANK), Held(at[1560], PLANK) - 4);
    // The bandits come over the bridge and strike: the player's health drops; its axe hurts them.
    const double fullHealth = at[1400]["player"]["health"].get<double>();
    EXPECT_LT(at[2500]["player"]["health"].get<double>(), fullHealth);
    EXPECT_LT(at[2500]["nearestNpc"].get<double>(), 1.5);
    EXPECT_LT(at[2500]["nearestNpcHealth"].get<double>(), 25) << "below a fresh bandit's least";

    // What the save files hold where the run ends.
    const Progress saved = ReadProgress(options.dataDir);
    ASSERT_TRUE(saved.readable) << saved.problem;
    EXPECT_EQ(saved.planet, 0);
    EXPECT_EQ(saved.level, 0);
    EXPECT_EQ(saved.tools, std::vector<std::string>{"Axe2"});
    EXPECT_EQ(saved.constructionStages, 3) << "the bridge's two stages, and it is complete";
    EXPECT_EQ(saved.refineryTiers, 4) << "the wood refinery and the axe crafter at their second tier";
}

// Closed with two plank orders in the wood refinery's queue (5 wood for 2, 8 for 3), the game is
// started again by the wall clock: an hour later both are out at once after Start, and nothing
// more then or after another hour; with the clock set back, nothing is lost or made twice.
TEST_F(FirstPlanetFromTheStart, ARefineryWorkingWhileClosedHasMadeWhatTheClockSaysAndNotMore) {
    constexpr long long CLOSED_AT = 1'800'000'000;  // the first run's clock start
    RunOptions closed = Options("closed", ORDERED);
    closed.clockStart = CLOSED_AT;
    std::string log;
    const nlohmann::json before = RunGame(closed, &log);
    ASSERT_TRUE(before.is_object()) << log;
    ASSERT_EQ(Held(before, PLANK), 4);
    const Progress queued = ReadProgress(closed.dataDir);
    ASSERT_NE(queued.levels.find(R"("q":[{"a":1,"t":0},{"a":1,"t":1}])"), std::string::npos) << queued.levels;

    struct Restart {
        const char* name;
        long long clock;   // seconds after the first run's clock start
        int madeByStart;   // planks out 40 frames after Start, before a refining duration passed
    };
    const Restart restarts[] = {{"an hour later", 3600, 5}, {"with the clock set back", -3600, -1}};
    for (const Restart& r : restarts) {
        SCOPED_TRACE(r.name);
        const std::filesystem::path folder = temp.Path() / r.name;
        std::filesystem::copy(closed.dataDir, folder);
        RunOptions again;
        again.replay = Recording("StartAndWait.plan");
        again.dataDir = folder;
        again.frames = 600;
        again.clockStart = CLOSED_AT + r.clock;
        again.summaryAt = {340};
        std::map<int, nlohmann::json> at = RunGameAt(again, &log);
        ASSERT_EQ(at.size(), 2u) << log;
        if (r.madeByStart >= 0) {
            EXPECT_EQ(Held(at[340], PLANK), 4 + r.madeByStart);
        }
        EXPECT_EQ(Held(at[600], PLANK), 9) << "both orders, once";
        EXPECT_EQ(Held(at[600], WOOD), Held(before, WOOD));
        // Another start an hour after that finds nothing more.
        again.clockStart += 3600;
        again.summaryAt.clear();
        const nlohmann::json later = RunGame(again, &log);
        ASSERT_TRUE(later.is_object()) << log;
        EXPECT_EQ(Held(later, PLANK), 9);
        EXPECT_NE(ReadProgress(folder).levels.find(R"("i":401,"q":[])"), std::string::npos);
    }
}

}  // namespace
}  // namespace qv::playthrough
