// The runner's side of a run: recorded input played through the engine's scripted source, and
// the summary at the end.

#include "boot/BootFixture.h"

#include <nlohmann/json.hpp>

namespace qv::test {
namespace {

TEST_F(BootTest, ARecordedTapOnStartEntersGameplayAndTheSummaryTellsIt) {
    Start();
    // Frames 1-299 nothing; the start button (centre 540, 540 on the 1080 x 1920 screen) is tapped.
    std::string lines;
    for (int i = 0; i < 299; ++i) lines += "{}\n";
    lines += R"({"touches": [{"id": 0, "x": 540, "y": 540}]})" "\n";
    lines += R"({"touches": [{"id": 0, "x": 541, "y": 540}]})" "\n";
    lines += "{}\n";
    std::string error;
    ASSERT_TRUE(boot->LoadReplay(lines, &error)) << error;
    Step(400);
    const nlohmann::json summary = nlohmann::json::parse(GameBoot::Summary(400));
    EXPECT_EQ(summary["frames"], 400);
    EXPECT_EQ(summary["gameState"], "Gameplay");
    EXPECT_EQ(summary["screen"], "Gameplay");
    EXPECT_EQ(summary["level"], 0);
    EXPECT_EQ(summary["planet"], 0);
    EXPECT_EQ(summary["levelObject"], "ManualLevel_Planet1 (0)");
    EXPECT_EQ(summary["saveChecksum"], GameBoot::SaveChecksum());
    EXPECT_EQ(summary["saveChecksum"].get<std::string>().size(), 16u);
}

// A plan's tap of a button by name finds it where the screen shows it at that frame, by its
// object's name or its label; a button that is not there stops the run and says why.
TEST_F(BootTest, APlanTapsAButtonByNameOrLabelAndStopsWhereThereIsNone) {
    for (const char* button : {"StartButton", "START"}) {
        SCOPED_TRACE(button);
        Start();
        std::string error;
        ASSERT_TRUE(boot->LoadReplay("until 300\ntapbutton " + std::string(button) + "\nwait 98", &error)) << error;
        EXPECT_EQ(boot->ReplayFrames(), 399);
        Step(400);
        EXPECT_EQ(GameManager::I()->currentGameState, GameState::Gameplay);
        EXPECT_EQ(boot->ReplayFailure(), "");
        boot.reset();
        Clean();
    }
    Start();
    std::string error;
    ASSERT_TRUE(boot->LoadReplay("until 300\ntapbutton SAIL\nwait 98", &error)) << error;
    EXPECT_EQ(engine::Application::RunHeadless(400, DT), 300) << "the run stops after the frame";
    EXPECT_EQ(boot->ReplayFailure(),
              "line 2: no button \"SAIL\" to tap at frame 300 (on the screen: StartButton \"START\", "
              "SettingsButton \"SETTINGS\")");
    EXPECT_EQ(GameManager::I()->currentGameState, GameState::MainMenu);
}

TEST_F(BootTest, ABadReplayLineIsRefusedWithItsNumber) {
    Start();
    std::string error;
    EXPECT_FALSE(boot->LoadReplay("{}\n[1]\n", &error));
    EXPECT_EQ(error, "line 2: not a JSON object");
    EXPECT_FALSE(boot->LoadReplay(R"({"keys": ["NoSuchKey"]})", &error));
    EXPECT_EQ(error, "line 1: unknown key");
    EXPECT_FALSE(boot->LoadReplay("{}\n{\"tapButton\": 3}\n", &error));
    EXPECT_EQ(error, "line 2: a tapButton needs a button's name or label");
    EXPECT_EQ(boot->Input().PendingCount(), 0);
}

}  // namespace
}  // namespace qv::test
