// The debug panel: debug mode, its shortcuts and time scale, the play timer, the save slots.

#include "core/ControlsManager.h"
#include "core/LevelLink.h"
#include "core/debug/DebugManager.h"
#include "core/debug/DebugPanel.h"
#include "engine/core/Debug.h"
#include "game/core/boot/BootFixture.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

// The two boot configurations differ in app.debugBuild alone, so a difference between the tests
// that use them comes from that flag.
constexpr const char* DEBUG_BUILD = R"({"sdk": {"initializeDelay": 0}, "app": {"debugBuild": true}})";
constexpr const char* RELEASE_BUILD = R"({"sdk": {"initializeDelay": 0}, "app": {"debugBuild": false}})";

DebugPanel* Panel() { return GameUI::I()->DebugPanel(); }

// Sends the key down and the key up in separate frames of 1/64 s. The release matters as much as
// the press: a test may press the same key again, as with T and F, and the second press has to
// arrive as a new one.
void Press(GameBoot& boot, engine::KeyCode key) {
    boot.Input().Push(engine::InputEvent::KeyDown(key));
    engine::Application::RunHeadless(1, 1.0f / 64);
    boot.Input().Push(engine::InputEvent::KeyUp(key));
    engine::Application::RunHeadless(1, 1.0f / 64);
}

TEST_F(BootTest, OutsideDebugModeNoKeyActsAndThePanelStaysShut) {
    StartToMainMenu(RELEASE_BUILD);
    EXPECT_FALSE(DebugManager::DebugMode());
    EXPECT_TRUE(Remotes::SendEvents());
    Press(*boot, engine::KeyCode::T);
    Press(*boot, engine::KeyCode::F);
    // The direct call shows that the panel itself refuses to open; ignoring the keys would not be
    // enough.
    Panel()->OpenPanel();
    EXPECT_FALSE(Panel()->PanelEnabled());
    EXPECT_FALSE(DebugPanel::isPanelOpened);
    EXPECT_EQ(engine::Time::TimeScale(), 1);
}

TEST_F(BootTest, DebugShortcutsOpenThePanelAndFastForwardWithTheirTimeScales) {
    StartToMainMenu(DEBUG_BUILD);
    EXPECT_TRUE(DebugManager::DebugMode());
    EXPECT_FALSE(Remotes::SendEvents()) << "debug mode turns analytics off";
    // A scale of 0.5 differs from both the frozen 0 and the normal 1, so the second T proves that
    // the scale from before opening came back: 0.5, then 0, then 0.5.
    engine::Time::SetTimeScale(0.5f);
    Press(*boot, engine::KeyCode::T);
    EXPECT_TRUE(Panel()->PanelEnabled());
    EXPECT_TRUE(Panel()->panel->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    Press(*boot, engine::KeyCode::T);
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f);

    engine::Time::SetTimeScale(0);
    Panel()->OpenPanel();
    Panel()->ClosePanel();
    EXPECT_EQ(engine::Time::TimeScale(), 0) << "a scale of 0 stays 0 after closing";

    // The start value of 0.25 differs from the fast-forward scale and from normal speed, so a
    // restored scale would show up in the last check.
    engine::Time::SetTimeScale(0.25f);
    Press(*boot, engine::KeyCode::F);
    EXPECT_EQ(engine::Time::TimeScale(), 3);
    Press(*boot, engine::KeyCode::F);
    EXPECT_EQ(engine::Time::TimeScale(), 1) << "back to 1, not to the earlier scale";

    // The level is read before the key press because the check is relative: S adds one to whatever
    // the save holds and starts a restart.
    const int level = Save::GameData().currentLevel;
    Press(*boot, engine::KeyCode::S);
    EXPECT_EQ(Save::GameData().currentLevel, level + 1);
    EXPECT_TRUE(GameManager::I()->Restarting());
}

// A, S and D steer as W does; while they steer they are not the level and tool shortcuts, which
// they are again with the panel open.
TEST_F(BootTest, TheLettersThatSteerAreNoShortcutsWhileTheKeysSteerThePlayer) {
    StartToMainMenu(DEBUG_BUILD);
    int moves = 0;
    // Counting calls of the movement hook makes steering visible without looking at a player's
    // position.
    LevelLink::Current().movePlayer = [&moves](engine::Vector3, engine::Vector3, float) { ++moves; };
    GameManager::I()->StartGame(0);
    StepSeconds(1);
    // If the keys did not steer at this point, the loop below would test the wrong state, so the
    // test stops here.
    ASSERT_TRUE(ControlsManager::I()->KeysSteerThePlayer());
    const int level = Save::GameData().currentLevel;
    const std::size_t tools = Save::ItemData().unlockedTools.size();
    for (const engine::KeyCode key : {engine::KeyCode::A, engine::KeyCode::S, engine::KeyCode::D}) {
        SCOPED_TRACE(static_cast<int>(key));
        // The counter starts again for each key; otherwise the steps made by A would let S and D
        // pass without steering.
        moves = 0;
        Press(*boot, key);
        EXPECT_GT(moves, 0) << "the key steers";
        EXPECT_EQ(Save::GameData().currentLevel, level);
        EXPECT_FALSE(GameManager::I()->Restarting());
        EXPECT_EQ(Save::ItemData().unlockedTools.size(), tools) << "no tool upgrade";
    }
    // T is not among the steering letters and still opens the panel during play, which gives S
    // back its shortcut.
    Press(*boot, engine::KeyCode::T);
    ASSERT_TRUE(Panel()->PanelEnabled());
    Press(*boot, engine::KeyCode::S);
    EXPECT_EQ(Save::GameData().currentLevel, level + 1) << "a shortcut again with the panel open";
    EXPECT_TRUE(GameManager::I()->Restarting());
}

TEST_F(BootTest, DebugSavesSwitchAroundAndLoadOnlyAnExistingOne) {
    StartToMainMenu(DEBUG_BUILD);
    DebugData* profile = DebugManager::Profile();
    ASSERT_NE(profile, nullptr);
    engine::LogCapture log;
    Panel()->OpenPanel();
    // Without saves the index is -1, and loading then logs an error and leaves the running game
    // alone.
    EXPECT_EQ(Panel()->saveIndexLabel->text(), "Load Save: -1");
    Panel()->LoadDebugSave();
    EXPECT_TRUE(log.Contains("Index -1 out of range! Aborted!", engine::LogType::Error));
    EXPECT_FALSE(GameManager::I()->Restarting());

    for (int i = 0; i < 3; ++i) {
        auto* save = engine::DataAsset::CreateInstance<DebugSave>();
        // The saves hold levels 10, 11 and 12, so the level found after loading tells which index
        // was used.
        save->gameDataString = R"({"saveVersion": "1.7.3", "currentLevel": )" + std::to_string(10 + i) + "}";
        save->itemDataString = R"({"saveVersion": "1.7.3"})";
        profile->debugSaves.push_back(save);
    }
    Panel()->OpenPanel();
    EXPECT_EQ(Panel()->SaveIndex(), 0);
    // The index wraps at both ends: back from 0 gives 2, forward from 2 gives 0. The further step
    // back below selects 2 again for the load.
    Panel()->SwitchSaveIndex(false);
    EXPECT_EQ(Panel()->SaveIndex(), 2);
    EXPECT_EQ(Panel()->saveIndexLabel->text(), "Load Save: 2");
    Panel()->SwitchSaveIndex(true);
    EXPECT_EQ(Panel()->SaveIndex(), 0);
    Panel()->SwitchSaveIndex(false);
    // Loading replaces the GameManager, so a changed instance id marks the new one. The null check
    // in the wait covers frames in which there is none.
    const int firstId = GameManager::I()->GetInstanceID();
    Panel()->LoadDebugSave();
    EXPECT_TRUE(GameManager::I()->Restarting());
    ASSERT_TRUE(RunUntil([firstId] { return GameManager::I() && GameManager::I()->GetInstanceID() != firstId; }));
    Step(2);
    EXPECT_EQ(Save::GameData().currentLevel, 12) << "the reloaded scene read the written save";
}

TEST(DebugPanelTimer, ShowsWholeSecondsAndMilliseconds) {
    // The float nearest to 75.043 is about 75.0429993, so cutting its digits instead of rounding
    // them would show 75.042. Seconds are not split into minutes, and the fraction is padded to
    // three digits.
    EXPECT_EQ(DebugPanel::FormatTimer(75.043f), "75.043");
    EXPECT_EQ(DebugPanel::FormatTimer(0.5f), "0.500");
    EXPECT_EQ(DebugPanel::FormatTimer(3600.25f), "3600.250");
}

}  // namespace
}  // namespace qv::test
