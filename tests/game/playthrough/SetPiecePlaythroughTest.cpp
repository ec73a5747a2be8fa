// The set pieces played from outside by recordings, each from a prepared save (a data folder
// made from tests/fixtures/playthroughs/saves/<name>) where playing there from the first planet
// would take too long, and checked at chosen frames through the run's summary and the save files.
#include "game/core/TempFolder.h"
#include "game/playthrough/GameRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <string>

namespace qv::playthrough {
namespace {

// A fact of one checkpoint: read from the summary and the data folder of a run to that frame.
struct Checkpoint {
    // A checkpoint costs a whole run from frame 0 to this frame, so one at 1100 plays 1100 frames
    // even when another has already played the first 700 of them.
    int frame;
    const char* what;
    // Called only once the run gave a summary with a player object in it, so a check may read the
    // player's fields directly. The folder is the one that run has just ended in, so the save
    // files are those of this very frame.
    std::function<void(const nlohmann::json& summary, const std::filesystem::path& data)> check;
};

// The straight line between two [x, y, z] arrays, through the planet rather than along its
// surface. Elements past the third are ignored, and a value that is no array of numbers makes the
// json library throw, which fails the test.
double Distance(const nlohmann::json& a, const nlohmann::json& b) {
    double sum = 0;
    for (int i = 0; i < 3; ++i) sum += std::pow(a[i].get<double>() - b[i].get<double>(), 2);
    return std::sqrt(sum);
}

// The current level's saved record.
nlohmann::json SavedLevel(const std::filesystem::path& data) {
    // The record is found by its own index "i", not by its place in the array. The two defaults
    // differ (-1 and 0), so a record without an index does not match a file that names no current
    // level. An unreadable file or an absent record gives an empty object.
    const nlohmann::json game = ReadSaveFile(data / "SaveData.json");
    if (!game.is_object() || !game.contains("levels")) return nlohmann::json::object();
    for (const auto& level : game["levels"])
        if (level.value("i", -1) == game.value("currentLevel", 0)) return level;
    return nlohmann::json::object();
}

// Height measured from the planet's center at the origin, which tells sea from land: the raft test
// takes about 19.7 as afloat and more than 20.1 as ashore.
double Radius(const nlohmann::json& at) { return Distance(at, {0.0, 0.0, 0.0}); }

// Resource numbers as the save helpers take them. The run's summary keys its resources by the same
// number written as text, so PLANK is "3" there.
constexpr int WOOD = 1;
constexpr int PLANK = 3;
// Where the player stands both on first arriving at SeaPlanet and after a respawn there, to within
// 0.5.
const nlohmann::json SEA_SPAWN = {0.0, 22.2, 0.0};

// The test framework builds a new fixture for each test, so no test sees the data folders of
// another.
class SetPiecePlaythrough : public ::testing::Test {
protected:
    qv::test::TempFolder temp;

    // Runs the recording to each checkpoint's frame, from a fresh copy of the prepared save.
    void Play(const std::string& recording, const std::string& save, const std::vector<Checkpoint>& checkpoints) {
        // A failed ASSERT leaves this function and drops the remaining checkpoints, while a failed
        // EXPECT lets them run. One run per checkpoint is what lets a check read the save files as
        // they stood at its frame, not just at the recording's end.
        for (const Checkpoint& c : checkpoints) {
            SCOPED_TRACE(recording + " at frame " + std::to_string(c.frame) + ": " + c.what);
            // The name must be unique within a test: with a prepared save, two checkpoints at the
            // same frame would share this folder, and copying a file onto an existing one throws.
            const std::filesystem::path data = temp.Path() / (recording + "-" + std::to_string(c.frame));
            std::filesystem::create_directories(data);
            // Only the top level of the save folder is copied, and copy_file takes no directories,
            // so a prepared save has to be a flat set of files. With no save named, the game
            // starts on an empty folder.
            if (!save.empty())
                for (const auto& file : std::filesystem::directory_iterator(Recording("saves") / save))
                    std::filesystem::copy_file(file.path(), data / file.path().filename());
            RunOptions options;
            options.replay = Recording(recording);
            options.dataDir = data;
            options.frames = c.frame;
            std::string log;
            const nlohmann::json summary = RunGame(options, &log);
            ASSERT_TRUE(summary.is_object()) << log;
            // Holds at every checkpoint, including the one where the player lies dead and the one
            // just after a change of planet.
            EXPECT_EQ(summary["gameState"], "Gameplay");
            const Progress saved = ReadProgress(data);
            EXPECT_TRUE(saved.readable) << saved.problem;
            EXPECT_TRUE(DamagedCopies(data).empty());
            // Stops before the check when there is no player object, as the checks index into it
            // without asking.
            ASSERT_TRUE(summary["player"].is_object());
            c.check(summary, data);
        }
    }
};

// The first planet's end, from an empty data folder: the player walks onto the launch pad, the
// rocket takes the player up its way points, closes and launches, and the game carries on to
// SeaPlanet, which the main menu then starts.
TEST_F(SetPiecePlaythrough, TheRocketTakesThePlayerFromTheFirstPlanetToSeaPlanet) {
    // The launch pad's position. The walk aboard is accepted anywhere within 1.5 of it.
    const nlohmann::json rocketBase = {-8.369, 19.818, -13.028};
    // Reads the progress from disk, so it can differ from what the summary says of the running
    // game. Level and planet carry the same number at both ends of this trip: 0 before it and 2
    // after it.
    const auto savedAt = [](const std::filesystem::path& data, int level) {
        const Progress saved = ReadProgress(data);
        EXPECT_EQ(saved.level, level);
        EXPECT_EQ(saved.planet, level);
    };
    Play("RocketToSeaPlanet.replay", "", {
        {600, "walking to the rocket, nothing started",
         [&](const nlohmann::json& s, const std::filesystem::path& data) {
             EXPECT_EQ(s["level"], 0);
             EXPECT_FALSE(s["setPieces"]["rocket"]["started"].get<bool>());
             savedAt(data, 0);
         }},
        {700, "on the launch pad the rocket takes over and walks the player aboard",
         [&](const nlohmann::json& s, const std::filesystem::path& data) {
             EXPECT_EQ(s["levelObject"], "ManualLevel_Planet1 (0)");
             EXPECT_TRUE(s["setPieces"]["rocket"]["started"].get<bool>());
             EXPECT_LT(Distance(s["player"]["position"], rocketBase), 1.5);
             // The rocket has started, yet the save still names the first planet. A game ended at
             // this moment would come back there and not on SeaPlanet.
             savedAt(data, 0);
         }},
        {1100, "launched: SeaPlanet is the saved level and the menu's tap starts it",
         [&](const nlohmann::json& s, const std::filesystem::path& data) {
             EXPECT_EQ(s["levelObject"], "ManualLevel_SeaPlanet (2)");
             EXPECT_EQ(s["level"], 2);
             EXPECT_EQ(s["planet"], 2);
             // Standing at the spawn point shows that the level is really being played, beyond its
             // number having been saved.
             EXPECT_LT(Distance(s["player"]["position"], SEA_SPAWN), 0.5);
             EXPECT_TRUE(s["player"]["alive"].get<bool>());
             savedAt(data, 2);
         }},
    });
}

// SeaPlanet: the player walks to the ship, boards it, pays the fare with the button, sails to
// the far continent, swims off, and the shark hunts the swimmer down; the respawn brings the
// player back to the near continent and the ship back to its berth there.
TEST_F(SetPiecePlaythrough, TheShipCarriesThePlayerForItsFareAndTheSharkTakesTheSwimmer) {
    const auto onSeaPlanet = [](const nlohmann::json& s) {
        EXPECT_EQ(s["level"], 2);
        EXPECT_EQ(s["planet"], 2);
        EXPECT_EQ(s["levelObject"], "ManualLevel_SeaPlanet (2)");
    };
    // The wood tells the fare: 25 before sailing, 15 while under way, so 10 were paid, and it
    // stays at 15 through the arrival, the bite and the respawn.
    Play("SeaPlanetSailAndShark.replay", "SeaPlanet", {
        {689, "aboard at the near berth, the SAIL button offered, the fare not yet paid",
         [&](const nlohmann::json& s, const std::filesystem::path& data) {
             onSeaPlanet(s);
             const nlohmann::json& ship = s["setPieces"]["ship"];
             EXPECT_TRUE(ship["offered"].get<bool>());
             EXPECT_FALSE(ship["sailing"].get<bool>());
             EXPECT_FALSE(ship["atFarBerth"].get<bool>());
             // Being aboard is judged by distance alone: the player stays within 3.5 of the ship's
             // position at the berth, under way and on arrival.
             EXPECT_LT(Distance(s["player"]["position"], ship["position"]), 3.5);
             EXPECT_EQ(SavedResource(data, WOOD), 25);
         }},
        {800, "sailing with the player on the deck, the fare taken and saved",
         [&](const nlohmann::json& s, const std::filesystem::path& data) {
             const nlohmann::json& ship = s["setPieces"]["ship"];
             EXPECT_TRUE(ship["sailing"].get<bool>());
             EXPECT_FALSE(ship["offered"].get<bool>());
             EXPECT_LT(Distance(s["player"]["position"], ship["position"]), 3.5) << "the deck carries the player";
             // The near berth is itself about 13.2 from the spawn point, so a bound of 14 lies
             // just past it.
             EXPECT_GT(Distance(s["player"]["position"], SEA_SPAWN), 14);
             EXPECT_EQ(SavedResource(data, WOOD), 15);
         }},
        {1000, "arrived at the far berth",
         [&](const nlohmann::json& s, const std::filesystem::path& data) {
             const nlohmann::json& ship = s["setPieces"]["ship"];
             EXPECT_TRUE(ship["atFarBerth"].get<bool>());
             EXPECT_FALSE(ship["sailing"].get<bool>());
             EXPECT_LT(Distance(s["player"]["position"], ship["position"]), 3.5);
             // The literal is the near berth, the same point that the last checkpoint expects the
             // ship to be back at within 0.01.
             EXPECT_GT(Distance(ship["position"], {9.85, 15.938, 6.088}), 15) << "far from the near berth";
             EXPECT_TRUE(s["player"]["alive"].get<bool>());
             EXPECT_EQ(SavedResource(data, WOOD), 15);
         }},
        {1400, "swimming: the shark's fins circle the player",
         [&](const nlohmann::json& s, const std::filesystem::path&) {
             EXPECT_TRUE(s["setPieces"]["shark"]["enabled"].get<bool>());
             // Enabled and attacking are separate states: the shark is enabled while it circles,
             // attacking is added by the bite and is still set when the swimmer is dead, and the
             // respawn clears both.
             EXPECT_FALSE(s["setPieces"]["shark"]["attacking"].get<bool>());
             EXPECT_TRUE(s["player"]["alive"].get<bool>());
         }},
        {1700, "the shark's bite killed the swimmer",
         [&](const nlohmann::json& s, const std::filesystem::path&) {
             EXPECT_TRUE(s["setPieces"]["shark"]["attacking"].get<bool>());
             EXPECT_FALSE(s["player"]["alive"].get<bool>());
         }},
        {1850, "respawned on the near continent; the shark off and the ship back at the near berth",
         [&](const nlohmann::json& s, const std::filesystem::path& data) {
             onSeaPlanet(s);
             EXPECT_TRUE(s["player"]["alive"].get<bool>());
             EXPECT_LT(Distance(s["player"]["position"], SEA_SPAWN), 0.5);
             EXPECT_FALSE(s["setPieces"]["shark"]["enabled"].get<bool>());
             EXPECT_FALSE(s["setPieces"]["shark"]["attacking"].get<bool>());
             EXPECT_FALSE(s["setPieces"]["ship"]["atFarBerth"].get<bool>());
             EXPECT_LT(Distance(s["setPieces"]["ship"]["position"], {9.85, 15.938, 6.088}), 0.01);
             EXPECT_EQ(SavedResource(data, WOOD), 15) << "a death takes no resources back";
         }},
    });
}

// SeaPlanet from a save with planks: the player buys a raft at the raft refinery with its single
// button, the raft comes out at the dock (and holds the button back while it lies there), the
// player mounts it with its button, rides it over the sea and up onto the land and leaves it
// there with "Dismount"; started again from that data folder, the level brings the raft back where
// it was left.
TEST_F(SetPiecePlaythrough, ARaftIsRefinedRiddenOverTheSeaLeftOnLandAndComesBackThere) {
    // Its distance from the planet's center is about 19.7, the height at which the raft is later
    // expected to float.
    const nlohmann::json dock = {12.435, 15.203, 1.532};
    // Returns a copy that lives only to the end of the expression using it, so a value needed
    // later has to be copied out of it, not held by reference.
    const auto rafts = [](const nlohmann::json& s) { return s["setPieces"]["rafts"]; };
    const auto offersSingle = [](const nlohmann::json& s) {
        for (const auto& button : s["buttons"])
            if (button["name"] == "Single") return true;
        return false;
    };
    // Gives the saved position as an [x, y, z] array that Distance accepts. ASSERT cannot be used
    // in a lambda that returns a value, hence the ADD_FAILURE with an explicit return; the null it
    // returns then makes Distance throw, which ends the test.
    const auto savedRaft = [](const std::filesystem::path& data) {
        const nlohmann::json level = SavedLevel(data);
        EXPECT_EQ(level["ms"][0]["m"], nlohmann::json::array({1})) << "the dock's spawner keeps raft 1";
        if (!level["m"].is_array() || level["m"].size() != 1u) {
            ADD_FAILURE() << "one raft record: " << level.dump();
            return nlohmann::json();
        }
        EXPECT_EQ(level["m"][0]["i"], 1);
        const nlohmann::json& p = level["m"][0]["p"];
        return nlohmann::json{p["x"], p["y"], p["z"]};
    };

    // A run of its own, because the save file can be read only as the run's last frame left it,
    // and here it is wanted right after the purchase, before anyone has moved the raft.
    RunOptions options;
    options.replay = Recording("SeaPlanetRaftFromTheRefinery.plan");
    options.dataDir = temp.Path() / "refined";
    options.frames = 660;
    PrepareSave("saves/SeaPlanet", options.dataDir);
    std::string log;
    ASSERT_TRUE(RunGame(options, &log).is_object()) << log;
    // The prepared save holds 20 planks, so the raft cost 6.
    EXPECT_EQ(Saved(options.dataDir, PLANK), 14) << "the raft's price is paid";
    EXPECT_LT(Distance(savedRaft(options.dataDir), dock), 0.01) << "saved where it came out";

    options.dataDir = temp.Path() / "ridden";
    options.frames = 1200;
    // Seven stops on the way and the final frame, 1200, make the eight summaries expected below.
    // All come from one run, so they describe the same raft.
    options.summaryAt = {640, 660, 740, 800, 900, 1100, 1140};
    PrepareSave("saves/SeaPlanet", options.dataDir);
    const std::map<int, nlohmann::json> at = RunGameAt(options, &log);
    ASSERT_EQ(at.size(), 8u) << log;
    for (const auto& [frame, s] : at) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_EQ(s["levelObject"], "ManualLevel_SeaPlanet (2)");
        EXPECT_TRUE(s["player"]["alive"].get<bool>());
    }
    {
        SCOPED_TRACE("640: at the refinery, its single button offered, no raft yet");
        const nlohmann::json& s = at.at(640);
        EXPECT_TRUE(offersSingle(s));
        // The summary has no "rafts" entry at all until a raft exists, so its absence is tested
        // instead of a count of 0.
        EXPECT_FALSE(s["setPieces"].contains("rafts"));
        EXPECT_EQ(s["resources"]["3"], 20);
    }
    {
        SCOPED_TRACE("660: paid; the raft lies at the dock, so the button is held back");
        const nlohmann::json& s = at.at(660);
        EXPECT_EQ(s["resources"]["3"], 14);
        EXPECT_EQ(rafts(s)["count"], 1);
        EXPECT_LT(Distance(rafts(s)["positions"][0], dock), 0.01);
        EXPECT_FALSE(rafts(s)["ridden"].get<bool>());
        EXPECT_FALSE(offersSingle(s));
    }
    {
        SCOPED_TRACE("740: beside the raft, which offers itself");
        const nlohmann::json& s = at.at(740);
        EXPECT_TRUE(rafts(s)["offered"].get<bool>());
        EXPECT_FALSE(rafts(s)["ridden"].get<bool>());
        EXPECT_LT(Distance(s["player"]["position"], dock), 1.5);
    }
    {
        SCOPED_TRACE("800: the Mount button seated the player");
        const nlohmann::json& s = at.at(800);
        ASSERT_TRUE(rafts(s)["ridden"].get<bool>());
        EXPECT_LT(Distance(s["player"]["position"], rafts(s)["riddenAt"]), 1.0) << "the rider sits on it";
    }
    {
        SCOPED_TRACE("900: steered far out over the sea");
        const nlohmann::json& s = at.at(900);
        ASSERT_TRUE(rafts(s)["ridden"].get<bool>());
        EXPECT_GT(Distance(rafts(s)["riddenAt"], dock), 8);
        // Allows 19.55 to 19.85, which stays clear of the 20.1 that the raft must exceed once it
        // is ashore.
        EXPECT_NEAR(Radius(rafts(s)["riddenAt"]), 19.7, 0.15) << "afloat on the water";
        EXPECT_LT(Distance(s["player"]["position"], rafts(s)["riddenAt"]), 1.0);
    }
    // Filled at frame 1100 and kept outside the blocks, since the dismount, the save file and the
    // restarted game are each compared with it.
    nlohmann::json onLand;
    {
        SCOPED_TRACE("1100: up on the land and standing still, still ridden");
        const nlohmann::json& s = at.at(1100);
        ASSERT_TRUE(rafts(s)["ridden"].get<bool>());
        onLand = rafts(s)["riddenAt"];
        EXPECT_GT(Radius(onLand), 20.1) << "above the shore line";
        EXPECT_GT(Distance(onLand, dock), 5) << "beyond the dock";
    }
    {
        SCOPED_TRACE("1140: Dismount left the raft where it stood");
        const nlohmann::json& s = at.at(1140);
        EXPECT_FALSE(rafts(s)["ridden"].get<bool>());
        EXPECT_LT(Distance(rafts(s)["positions"][0], onLand), 0.01);
        // Wider than the 1.0 allowed to a seated rider, as the player now stands beside the raft.
        EXPECT_LT(Distance(s["player"]["position"], onLand), 2.5);
        EXPECT_GT(Radius(s["player"]["position"]), 20.0) << "the player stands on the land";
    }
    EXPECT_LT(Distance(savedRaft(options.dataDir), onLand), 0.01) << "its pose was saved when it was left";
    EXPECT_EQ(Saved(options.dataDir, PLANK), 14);

    // No PrepareSave here: the ridden run's folder is used as it was left, so the raft can come
    // back only from what that run saved.
    RunOptions again;
    again.replay = Recording("StartAndWait.plan");
    again.dataDir = options.dataDir;
    again.frames = 601;
    const nlohmann::json restarted = RunGame(again, &log);
    ASSERT_TRUE(restarted.is_object()) << log;
    EXPECT_EQ(restarted["gameState"], "Gameplay");
    // An ASSERT, because the next line reads the first position of the list.
    ASSERT_EQ(rafts(restarted)["count"], 1) << "started again, the level brings the raft back";
    EXPECT_LT(Distance(rafts(restarted)["positions"][0], onLand), 0.01);
    EXPECT_FALSE(rafts(restarted)["ridden"].get<bool>());
    EXPECT_TRUE(DamagedCopies(options.dataDir).empty());
}

}  // namespace
}  // namespace qv::playthrough
