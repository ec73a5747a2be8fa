// Every recorded play-through, from an empty data folder (or the prepared save it names): the
// same recording and seed give the same summary twice; what --record writes of it replays to the
// same summary; and killed at many points and started again from the same data folder, the game
// damages no save file and loses no saved progress. A new recording joins by a line in RECORDINGS.
// And a build with the debug tools on plays a recording as a release build does.
#include "game/core/TempFolder.h"
#include "game/playthrough/GameRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <string>

namespace qv::playthrough {
namespace {

struct Recorded {
    const char* file;            // under tests/fixtures/playthroughs
    int frames;                  // its length
    const char* save = nullptr;  // a prepared save folder there it starts from; null: an empty folder
    // A plan whose walk holds at 1/30 s a frame too; false where the pushes of a fight on the way
    // send the player elsewhere at the other frame length.
    bool bothFrameLengths = true;
};

const Recorded RECORDINGS[] = {
    {"FirstPlanetWalkToAGang.replay", 1100},
    {"FirstPlanetFromTheStart.plan", 2639},
    {"FirstPlanetStockedSwordsAndATroll.plan", 1641, "saves/FirstPlanetStocked"},
    {"FirstPlanetArmorSwordsAndTheBandits.plan", 1746, "saves/FirstPlanetBridged"},
    {"FirstPlanetHouseTowerAndPickaxes.plan", 3060, "saves/FirstPlanetArmed", false},
    {"FirstPlanetThirdAxeAmethystAndArmor.plan", 1250, "saves/FirstPlanetTowered", false},
    {"RocketToSeaPlanet.replay", 1100},
    {"SeaPlanetSailAndShark.replay", 1850, "saves/SeaPlanet"},
    {"SeaPlanetPortalToTheKraken.replay", 2000, "saves/SeaPlanet"},
    {"SeaPlanetRaftFromTheRefinery.plan", 1200, "saves/SeaPlanet"},
};

class EveryRecording : public ::testing::TestWithParam<Recorded> {
protected:
    qv::test::TempFolder temp;

    RunOptions Options(const std::string& folder) const {
        RunOptions options;
        options.replay = Recording(GetParam().file);
        options.dataDir = temp.Path() / folder;
        options.frames = GetParam().frames;
        if (GetParam().save) PrepareSave(GetParam().save, options.dataDir);
        return options;
    }
};

TEST_P(EveryRecording, TheSameRecordingAndSeedGiveTheSameSummaryTwice) {
    std::string log;
    const nlohmann::json first = RunGame(Options("first"), &log);
    ASSERT_TRUE(first.is_object()) << log;
    // Stopping on the way to take summaries changes nothing of the play.
    RunOptions stopping = Options("second");
    stopping.summaryAt = {GetParam().frames / 3, GetParam().frames / 2};
    const std::map<int, nlohmann::json> taken = RunGameAt(stopping, &log);
    ASSERT_EQ(taken.size(), 3u) << log;
    EXPECT_EQ(taken.begin()->first, GetParam().frames / 3);
    const nlohmann::json second = taken.rbegin()->second;
    EXPECT_EQ(Play(first), Play(second));
    EXPECT_EQ(first["saveChecksum"].get<std::string>().size(), 16u);
}

// A plan's steps last the same game time at any frame length, so a run at 1/30 s a frame ends
// with the same saved milestones as at 1/60 s: the planet and level, the tools and armor, the
// construction stages and the refinery tiers.
TEST_P(EveryRecording, APlanReachesTheSameMilestonesAtBothFrameLengths) {
    const std::string file = GetParam().file;
    if (file.substr(file.size() - 5) != ".plan") GTEST_SKIP() << "a recording's frames are the frames it was made at";
    if (!GetParam().bothFrameLengths) GTEST_SKIP() << "the pushes of a fight on the way send the walk elsewhere at 1/30 s";
    std::map<std::string, Progress> saved;
    for (const char* dt : {"0.0166666667", "0.0333333333"}) {
        RunOptions options = Options(std::string("dt") + dt);
        options.fixedDt = dt;
        if (std::string(dt) != "0.0166666667") options.frames = (options.frames + 1) / 2;
        std::string log;
        ASSERT_TRUE(RunGame(options, &log).is_object()) << log;
        saved[dt] = ReadProgress(options.dataDir);
    }
    const Progress& a = saved["0.0166666667"];
    const Progress& b = saved["0.0333333333"];
    EXPECT_EQ(b.planet, a.planet);
    EXPECT_EQ(b.level, a.level);
    EXPECT_EQ(b.tools, a.tools);
    EXPECT_EQ(b.armors, a.armors);
    EXPECT_EQ(b.constructionStages, a.constructionStages);
    EXPECT_EQ(b.refineryTiers, a.refineryTiers);
}

TEST_P(EveryRecording, WhatTheRecorderWritesOfItReplaysToTheSameSummary) {
    RunOptions recorded = Options("recorded");
    recorded.record = temp.Path() / "made-by-playing.replay";
    std::string log;
    const nlohmann::json original = RunGame(recorded, &log);
    ASSERT_TRUE(original.is_object()) << log;
    ASSERT_TRUE(std::filesystem::exists(recorded.record));
    RunOptions replayed = Options("replayed");
    replayed.replay = recorded.record;
    const nlohmann::json again = RunGame(replayed, &log);
    ASSERT_TRUE(again.is_object()) << log;
    EXPECT_EQ(Play(again), Play(original));
}

// A phone ends the game whenever it likes.
TEST_P(EveryRecording, KilledAtManyPointsAndRestartedNothingIsLost) {
    RunOptions play = Options("phone");
    // One whole run first leaves saved progress behind; a second, started from what it left,
    // takes as long as the restarts below (a play that ends on another planet starts there), so
    // that the kill points spread over the start, the boot and the play whatever the machine.
    // Replayed over what it made, the recording finds some of its buttons gone (a crafted tool's).
    std::string log;
    ASSERT_TRUE(RunGame(play, &log).is_object()) << log;
    play.skipMissingButtons = true;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunGame(play, &log).is_object()) << log;
    const int length = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    Progress before = ReadProgress(play.dataDir);
    ASSERT_TRUE(before.readable) << before.problem;
    constexpr int KILLS = 8;
    int killed = 0;
    for (int k = 0; k < KILLS; ++k) {
        const int milliseconds = 2 + length * k / KILLS;
        SCOPED_TRACE("killed after " + std::to_string(milliseconds) + " of " + std::to_string(length) + " ms");
        if (RunAndKill(play, milliseconds)) ++killed;
        const Progress after = ReadProgress(play.dataDir);
        EXPECT_EQ(Behind(before, after), "");
        EXPECT_TRUE(DamagedCopies(play.dataDir).empty()) << DamagedCopies(play.dataDir).front();
        before = after;
    }
    EXPECT_GE(killed, KILLS / 2) << "most kills came after the run had ended";
    // The last start plays to the end on what the killed runs left.
    const nlohmann::json summary = RunGame(play, &log);
    ASSERT_TRUE(summary.is_object()) << log;
    EXPECT_TRUE(summary["loaded"].get<bool>());
    EXPECT_EQ(Behind(before, ReadProgress(play.dataDir)), "");
    EXPECT_TRUE(DamagedCopies(play.dataDir).empty());
    EXPECT_EQ(log.find("was invalid"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Playthroughs, EveryRecording, ::testing::ValuesIn(RECORDINGS),
                         [](const ::testing::TestParamInfo<Recorded>& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

// A debug build turns the debug tools on, whose arrow keys move the player too: they stand down
// while the controls steer by the same keys, so the walk to the loot pile and the first tree is
// the same step for step, with the tools on or off, in every build type.
TEST(DebugTools, LeaveTheRecordedPlayAsItIs) {
    qv::test::TempFolder temp;
    std::map<int, nlohmann::json> by[2];
    for (const bool debug : {false, true}) {
        RunOptions options;
        options.replay = Recording("FirstPlanetFromTheStart.plan");
        options.dataDir = temp.Path() / (debug ? "debug" : "release");
        options.frames = 700;
        options.summaryAt = {460, 520, 600};
        std::filesystem::create_directories(options.dataDir);
        std::ofstream(options.dataDir / "PlatformSettings.json") << R"({"app": {"debugBuild": )" << (debug ? "true" : "false")
                                                                 << "}}";
        std::string log;
        by[debug] = RunGameAt(options, &log);
        ASSERT_EQ(by[debug].size(), 4u) << log;
    }
    for (const auto& [frame, summary] : by[false]) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_EQ(Play(summary), Play(by[true][frame]));
    }
    EXPECT_NE(by[false][460]["player"]["position"], by[false][700]["player"]["position"]) << "the player walked";
}

}  // namespace
}  // namespace qv::playthrough
