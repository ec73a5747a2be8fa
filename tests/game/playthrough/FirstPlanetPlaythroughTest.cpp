// The first planet played from outside, from an empty data folder, by a recording: the main
// menu, the start, a walk to the trolls' camp with the gang coming for the player, and a walk
// on. Checked at chosen frames through the summary and the save files; replayed for
// determinism, at two frame lengths, from its own recording, and killed and restarted.
#include "game/core/TempFolder.h"
#include "game/playthrough/GameRun.h"

#include <gtest/gtest.h>

#include <cmath>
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

    nlohmann::json RunTo(int frames, const std::string& folder, const std::string& fixedDt = "0.0166666667") {
        RunOptions options;
        options.replay = Recording(WALK_TO_A_GANG);
        options.dataDir = temp.Path() / folder;
        options.frames = frames;
        options.fixedDt = fixedDt;
        std::string log;
        nlohmann::json summary = RunGame(options, &log);
        EXPECT_TRUE(summary.is_object()) << log;
        return summary.is_object() ? summary : nlohmann::json::object();
    }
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
        {590, "Gameplay", 8, 30, 2.5},     // at the trolls' camp, a troll at the player's side
        {LENGTH, "Gameplay", 5, 60, 0},    // walked on, still alive
    };
    for (const char* dt : {"0.0166666667", "0.0333333333"}) {
        for (const Checkpoint& c : checkpoints) {
            SCOPED_TRACE(std::string("fixed dt ") + dt + ", frame " + std::to_string(c.frame));
            const nlohmann::json summary = RunTo(c.frame, std::string("dt") + dt + "-" + std::to_string(c.frame), dt);
            ASSERT_TRUE(summary.contains("player"));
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
            const Progress saved = ReadProgress(temp.Path() / (std::string("dt") + dt + "-" + std::to_string(c.frame)));
            EXPECT_TRUE(saved.readable) << saved.problem;
            EXPECT_EQ(saved.planet, 0);
            EXPECT_EQ(saved.level, 0);
            EXPECT_EQ(saved.levelsVisited, 1);
        }
    }
}

TEST_F(FirstPlanetPlaythrough, TheSameRecordingAndSeedGiveTheSameSummaryTwice) {
    const nlohmann::json first = RunTo(LENGTH, "first");
    const nlohmann::json second = RunTo(LENGTH, "second");
    EXPECT_EQ(Play(first), Play(second));
    EXPECT_EQ(first["saveChecksum"], second["saveChecksum"]);
    EXPECT_EQ(first["saveChecksum"].get<std::string>().size(), 16u);
}

// What --record writes of a run plays back to the same summary.
TEST_F(FirstPlanetPlaythrough, ARecordedRunReplaysToTheSameSummary) {
    RunOptions recorded;
    recorded.replay = Recording(WALK_TO_A_GANG);
    recorded.dataDir = temp.Path() / "recorded";
    recorded.frames = LENGTH;
    recorded.record = temp.Path() / "made-by-playing.replay";
    std::string log;
    const nlohmann::json original = RunGame(recorded, &log);
    ASSERT_TRUE(original.is_object()) << log;
    ASSERT_TRUE(std::filesystem::exists(recorded.record));

    RunOptions replayed;
    replayed.replay = recorded.record;
    replayed.dataDir = temp.Path() / "replayed";
    replayed.frames = LENGTH;
    const nlohmann::json again = RunGame(replayed, &log);
    ASSERT_TRUE(again.is_object()) << log;
    EXPECT_EQ(Play(again), Play(original));
}

// A phone ends the game whenever it likes: killed at many points of the play and started again
// from the same data folder, no save file is damaged and no saved progress goes backwards.
TEST_F(FirstPlanetPlaythrough, KilledAtManyPointsAndRestartedNothingIsLost) {
    const std::filesystem::path data = temp.Path() / "phone";
    RunOptions play;
    play.replay = Recording(WALK_TO_A_GANG);
    play.dataDir = data;
    play.frames = LENGTH;
    Progress before = ReadProgress(data);
    int killed = 0;
    // Kill points spread over the start, the boot and the play (a whole run takes a few hundred
    // milliseconds of wall time here).
    for (int milliseconds = 5; milliseconds <= 400; milliseconds += 35) {
        SCOPED_TRACE("killed after " + std::to_string(milliseconds) + " ms");
        if (RunAndKill(play, milliseconds)) ++killed;
        const Progress after = ReadProgress(data);
        EXPECT_EQ(Behind(before, after), "");
        EXPECT_TRUE(DamagedCopies(data).empty()) << DamagedCopies(data).front();
        before = after;
    }
    EXPECT_GE(killed, 3) << "the kills came after every run had ended";
    // The last start plays to the end on what the killed runs left.
    std::string log;
    const nlohmann::json summary = RunGame(play, &log);
    ASSERT_TRUE(summary.is_object()) << log;
    EXPECT_EQ(summary["gameState"], "Gameplay");
    EXPECT_EQ(Behind(before, ReadProgress(data)), "");
    EXPECT_TRUE(DamagedCopies(data).empty());
    EXPECT_EQ(log.find("was invalid"), std::string::npos) << log;
}

}  // namespace
}  // namespace qv::playthrough
