// The set pieces played from outside by recordings, each from a prepared save (a data folder
// made from tests/fixtures/playthroughs/saves/<name>) where playing there from the first planet
// would take too long, and checked at chosen frames through the run's summary and the save files.
#include "game/core/TempFolder.h"
#include "game/playthrough/GameRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>

namespace qv::playthrough {
namespace {

// A fact of one checkpoint: read from the summary and the data folder of a run to that frame.
struct Checkpoint {
    int frame;
    const char* what;
    std::function<void(const nlohmann::json& summary, const std::filesystem::path& data)> check;
};

double Distance(const nlohmann::json& a, const nlohmann::json& b) {
    double sum = 0;
    for (int i = 0; i < 3; ++i) sum += std::pow(a[i].get<double>() - b[i].get<double>(), 2);
    return std::sqrt(sum);
}

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

// The saved amount of one resource type (0 when the record has none).
int Saved(const std::filesystem::path& data, int type) {
    const nlohmann::json items = ReadJson(data / "ItemSaveData.json");
    if (items.is_object() && items.contains("resources"))
        for (const auto& r : items["resources"])
            if (r.value("type", -1) == type) return r.value("amount", 0);
    return 0;
}

// The current level's saved record.
nlohmann::json SavedLevel(const std::filesystem::path& data) {
    const nlohmann::json game = ReadJson(data / "SaveData.json");
    if (!game.is_object() || !game.contains("levels")) return nlohmann::json::object();
    for (const auto& level : game["levels"])
        if (level.value("i", -1) == game.value("currentLevel", 0)) return level;
    return nlohmann::json::object();
}

double Radius(const nlohmann::json& at) { return Distance(at, {0.0, 0.0, 0.0}); }

constexpr int WOOD = 1;
const nlohmann::json SEA_SPAWN = {0.0, 22.2, 0.0};

class SetPiecePlaythrough : public ::testing::Test {
protected:
    qv::test::TempFolder temp;

    // Runs the recording to each checkpoint's frame, from a fresh copy of the prepared save.
    void Play(const std::string& recording, const std::string& save, const std::vector<Checkpoint>& checkpoints) {
        for (const Checkpoint& c : checkpoints) {
            SCOPED_TRACE(recording + " at frame " + std::to_string(c.frame) + ": " + c.what);
            const std::filesystem::path data = temp.Path() / (recording + "-" + std::to_string(c.frame));
            std::filesystem::create_directories(data);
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
            EXPECT_EQ(summary["gameState"], "Gameplay");
            const Progress saved = ReadProgress(data);
            EXPECT_TRUE(saved.readable) << saved.problem;
            EXPECT_TRUE(DamagedCopies(data).empty());
            ASSERT_TRUE(summary["player"].is_object());
            c.check(summary, data);
        }
    }
};

// The first planet's end, from an empty data folder: the player walks onto the launch pad, the
// rocket takes the player up its way points, closes and launches, and the game carries on to
// SeaPlanet, which the main menu then starts.
TEST_F(SetPiecePlaythrough, TheRocketTakesThePlayerFromTheFirstPlanetToSeaPlanet) {
    const nlohmann::json rocketBase = {-8.369, 19.818, -13.028};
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
             savedAt(data, 0);
         }},
        {1100, "launched: SeaPlanet is the saved level and the menu's tap starts it",
         [&](const nlohmann::json& s, const std::filesystem::path& data) {
             EXPECT_EQ(s["levelObject"], "ManualLevel_SeaPlanet (2)");
             EXPECT_EQ(s["level"], 2);
             EXPECT_EQ(s["planet"], 2);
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
    Play("SeaPlanetSailAndShark.replay", "SeaPlanet", {
        {689, "aboard at the near berth, the SAIL button offered, the fare not yet paid",
         [&](const nlohmann::json& s, const std::filesystem::path& data) {
             onSeaPlanet(s);
             const nlohmann::json& ship = s["setPieces"]["ship"];
             EXPECT_TRUE(ship["offered"].get<bool>());
             EXPECT_FALSE(ship["sailing"].get<bool>());
             EXPECT_FALSE(ship["atFarBerth"].get<bool>());
             EXPECT_LT(Distance(s["player"]["position"], ship["position"]), 3.5);
             EXPECT_EQ(Saved(data, WOOD), 25);
         }},
        {800, "sailing with the player on the deck, the fare taken and saved",
         [&](const nlohmann::json& s, const std::filesystem::path& data) {
             const nlohmann::json& ship = s["setPieces"]["ship"];
             EXPECT_TRUE(ship["sailing"].get<bool>());
             EXPECT_FALSE(ship["offered"].get<bool>());
             EXPECT_LT(Distance(s["player"]["position"], ship["position"]), 3.5) << "the deck carries the player";
             EXPECT_GT(Distance(s["player"]["position"], SEA_SPAWN), 14);
             EXPECT_EQ(Saved(data, WOOD), 15);
         }},
        {1000, "arrived at the far berth",
         [&](const nlohmann::json& s, const std::filesystem::path& data) {
             const nlohmann::json& ship = s["setPieces"]["ship"];
             EXPECT_TRUE(ship["atFarBerth"].get<bool>());
             EXPECT_FALSE(ship["sailing"].get<bool>());
             EXPECT_LT(Distance(s["player"]["position"], ship["position"]), 3.5);
             EXPECT_GT(Distance(ship["position"], {9.85, 15.938, 6.088}), 15) << "far from the near berth";
             EXPECT_TRUE(s["player"]["alive"].get<bool>());
             EXPECT_EQ(Saved(data, WOOD), 15);
         }},
        {1400, "swimming: the shark's fins circle the player",
         [&](const nlohmann::json& s, const std::filesystem::path&) {
             EXPECT_TRUE(s["setPieces"]["shark"]["enabled"].get<bool>());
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
             EXPECT_EQ(Saved(data, WOOD), 15) << "a death takes no resources back";
         }},
    });
}

// SeaPlanet with a raft saved at the dock (as the raft refinery leaves one): the level brings it
// back at its saved pose, the player walks to it, presses "Mount", steers it out over the sea and
// back up onto the land; its saved pose stays as it was while it is ridden.
TEST_F(SetPiecePlaythrough, ARaftComesBackWhereItWasSavedAndIsRiddenOverWaterAndLand) {
    const nlohmann::json savedPose = {12.435, 15.203, 1.532};
    const auto poseKept = [&](const std::filesystem::path& data) {
        const nlohmann::json level = SavedLevel(data);
        ASSERT_EQ(level["m"].size(), 1u);
        EXPECT_EQ(level["m"][0]["i"], 1);
        EXPECT_NEAR(level["m"][0]["p"]["x"].get<double>(), 12.435, 1e-3);
        EXPECT_NEAR(level["m"][0]["p"]["y"].get<double>(), 15.203, 1e-3);
        EXPECT_EQ(level["ms"][0]["m"], nlohmann::json::array({1}));
    };
    Play("SeaPlanetRaftRide.replay", "SeaPlanetRaft", {
        {660, "the saved raft is back at its pose and offered to the player beside it",
         [&](const nlohmann::json& s, const std::filesystem::path& data) {
             const nlohmann::json& rafts = s["setPieces"]["rafts"];
             EXPECT_EQ(rafts["count"], 1);
             EXPECT_TRUE(rafts["offered"].get<bool>());
             EXPECT_FALSE(rafts["ridden"].get<bool>());
             EXPECT_LT(Distance(s["player"]["position"], savedPose), 1.5);
             poseKept(data);
         }},
        {808, "the button seated the player; the raft is steered far out over the sea",
         [&](const nlohmann::json& s, const std::filesystem::path& data) {
             const nlohmann::json& rafts = s["setPieces"]["rafts"];
             ASSERT_TRUE(rafts["ridden"].get<bool>());
             EXPECT_GT(Distance(rafts["riddenAt"], savedPose), 6);
             EXPECT_LT(Radius(rafts["riddenAt"]), 19.8) << "on the water, below the shore";
             EXPECT_LT(Distance(s["player"]["position"], rafts["riddenAt"]), 1.5) << "the rider sits on it";
             poseKept(data);
         }},
        {1100, "steered back up onto the land, still ridden",
         [&](const nlohmann::json& s, const std::filesystem::path& data) {
             const nlohmann::json& rafts = s["setPieces"]["rafts"];
             ASSERT_TRUE(rafts["ridden"].get<bool>());
             EXPECT_GT(Radius(rafts["riddenAt"]), 20.0) << "on the land above the sea";
             EXPECT_TRUE(s["player"]["alive"].get<bool>());
             poseKept(data);
         }},
    });
}

}  // namespace
}  // namespace qv::playthrough
