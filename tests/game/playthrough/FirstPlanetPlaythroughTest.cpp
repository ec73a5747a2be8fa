// The first planet played from outside, from an empty data folder, by a recording: the main
// menu, the start, a walk with the keys to the trolls' camp with the gang coming for the player,
// and a walk on with the keys and then with the mouse as the joystick, checked at chosen frames
// of one run at each of two frame lengths through its summaries, and through the save files.
#include "game/core/TempFolder.h"
#include "game/playthrough/GameRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace qv::playthrough {
namespace {

const char* const WALK_TO_A_GANG = "FirstPlanetWalkToAGang.replay";
constexpr int LENGTH = 1100;  // frames of the recording

double DistanceFromSpawn(const nlohmann::json& summary) {
    const nlohmann::json& at = summary["player"]["position"];
    const double x = at[0].get<double>(), y = at[1].get<double>() - 25.15, z = at[2].get<double>();
    return std::sqrt(x * x + y * y + z * z);
}

class FirstPlanetPlaythrough : public ::testing::Test {
protected:
    qv::test::TempFolder temp;
};

// The milestones of the play, in order; a frame length changes when they come, not whether.
TEST_F(FirstPlanetPlaythrough, ReachesEveryMilestoneAtBothFrameLengths) {
    struct Checkpoint {
        int frame;
        const char* state;
        double minDistance, maxDistance;  // of the player from its spawn point
        double nearestNpcBelow;           // 0: not checked
    };
    const Checkpoint checkpoints[] = {
        {299, "MainMenu", 0, 0.01, 0},     // the menu is up before the tap, the player waits at the spawn
        {400, "Gameplay", 0, 0.01, 0},     // started: the level is played, nothing walked yet
        {590, "Gameplay", 8, 30, 3.0},     // at the trolls' camp, a troll at the player's side (the axe knocks it back)
        {850, "Gameplay", 5, 60, 0},       // walked on with the keys; the mouse is pressed
        {1000, "Gameplay", 2, 60, 0},      // dragged: the mouse as the joystick walks the player
        {LENGTH, "Gameplay", 2, 60, 0},    // still alive
    };
    for (const char* dt : {"0.0166666667", "0.0333333333"}) {
        // One run at each frame length, its summary taken at every checkpoint.
        RunOptions options;
        options.replay = Recording(WALK_TO_A_GANG);
        options.dataDir = temp.Path() / (std::string("dt") + dt);
        options.frames = LENGTH;
        options.fixedDt = dt;
        for (const Checkpoint& c : checkpoints)
            if (c.frame < LENGTH) options.summaryAt.push_back(c.frame);
        std::string log;
        std::map<int, nlohmann::json> taken = RunGameAt(options, &log);
        ASSERT_EQ(taken.size(), std::size(checkpoints)) << log;
        std::map<int, nlohmann::json> at;
        for (const Checkpoint& c : checkpoints) {
            SCOPED_TRACE(std::string("fixed dt ") + dt + ", frame " + std::to_string(c.frame));
            const nlohmann::json& summary = taken[c.frame];
            ASSERT_TRUE(summary.contains("player"));
            at[c.frame] = summary["player"]["position"];
            EXPECT_EQ(summary["frames"], c.frame);
            EXPECT_EQ(summary["gameState"], c.state);
            EXPECT_EQ(summary["screen"], c.state);
            EXPECT_EQ(summary["levelObject"], "ManualLevel_Planet1 (0)");
            EXPECT_EQ(summary["planet"], 0);
            EXPECT_EQ(summary["level"], 0);
            ASSERT_TRUE(summary["player"].is_object());
            EXPECT_TRUE(summary["player"]["alive"].get<bool>());
            const double distance = DistanceFromSpawn(summary);
            EXPECT_GE(distance, c.minDistance);
            EXPECT_LE(distance, c.maxDistance);
            EXPECT_GE(summary["npcsAlive"].get<int>(), 2) << "the gangs are out";
            if (c.nearestNpcBelow > 0) {
                EXPECT_LT(summary["nearestNpc"].get<double>(), c.nearestNpcBelow);
            }
        }
        const Progress saved = ReadProgress(options.dataDir);
        EXPECT_TRUE(saved.readable) << saved.problem;
        EXPECT_EQ(saved.planet, 0);
        EXPECT_EQ(saved.level, 0);
        EXPECT_EQ(saved.levelsVisited, 1);
        SCOPED_TRACE(std::string("fixed dt ") + dt);
        const auto moved = [&](int from, int to) {
            double sum = 0;
            for (int i = 0; i < 3; ++i) sum += std::pow(at[to][i].get<double>() - at[from][i].get<double>(), 2);
            return std::sqrt(sum);
        };
        EXPECT_GT(moved(400, 590), 8) << "the keys walk the player";
        EXPECT_GT(moved(850, 1000), 4) << "the mouse's drag walks the player";
    }
}

}  // namespace
}  // namespace qv::playthrough
