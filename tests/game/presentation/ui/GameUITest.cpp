// The screen manager and its screens in the booted game scene, and the loading screen.

#include "core/debug/DebugPanel.h"
#include "engine/core/Debug.h"
#include "engine/ui/Text.h"
#include "foundation/Vibration.h"
#include "game/core/boot/BootFixture.h"
#include "presentation/audio/MusicSystem.h"
#include "presentation/ui/GameScreen.h"
#include "presentation/ui/MainMenuScreen.h"
#include "presentation/ui/RateUsScreen.h"
#include "presentation/ui/SettingsContent.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

// Drives the screen manager of a running game and checks what each call leaves behind: which
// screen is current, which one it records as previous, how far a fade has come and what is saved.
// The two helpers look the manager up at each call, so they answer for the present state. Tests on
// the BootTest fixture start the game before they use the manager, then step time on themselves,
// by frames or seconds, for fades and sequences to progress. The loading messages need no game and
// are tested as a plain function of the fill.
GameScreen* Screen(GameScreenType type) { return GameUI::I()->Screen(type); }
GameScreenType Current() { return GameUI::I()->CurrentGameScreen()->type; }

TEST_F(BootTest, OpeningTheCurrentScreenAgainChangesNothingUnlessForced) {
    StartToMainMenu();
    GameUI* ui = GameUI::I();
    MusicSystem* music = MusicSystem::I();
    music->SetMusicDynamics(0, 0, 123);  // a screen change sets the music's targets again
    auto* menu = ui->MainMenuScreen();
    // This text and the 123 above are markers: they survive only if the open below does nothing.
    menu->levelText->SetText("changed");
    ui->OpenScreen(GameScreenType::MainMenu);
    EXPECT_EQ(music->FilterTargetVal(), 123);
    EXPECT_EQ(menu->levelText->text(), "changed");
    ui->OpenScreen(GameScreenType::MainMenu, true);
    EXPECT_EQ(music->FilterTargetVal(), music->settings.filterMax);
    EXPECT_EQ(menu->levelText->text(), "行星 1") << "the main menu's open sets its label again";

    // The capture has to exist before the failing open, whose error it is to hold.
    engine::LogCapture log;
    ui->OpenScreen(GameScreenType::Shop);
    EXPECT_TRUE(log.Contains("There is no screen of type Shop to open", engine::LogType::Error));
    EXPECT_EQ(Current(), GameScreenType::MainMenu);
    EXPECT_TRUE(menu->Opened()) << "nothing else closes";
}

TEST_F(BootTest, ScreensFadeInRealTimeAndAReopenDuringTheFadeOutEndsFullyOpen) {
    StartToMainMenu();
    GameUI* ui = GameUI::I();
    GameScreen* settings = Screen(GameScreenType::Settings);
    GameScreen* menu = Screen(GameScreenType::MainMenu);
    // With scaled time stopped, the fades below can only finish if they run on unscaled time.
    engine::Time::SetTimeScale(0);
    ui->OpenScreen(GameScreenType::Settings);
    EXPECT_EQ(ui->PreviousGameScreen(), menu);
    Step(10);
    EXPECT_FALSE(menu->gameObject()->ActiveSelf()) << "faded out at time scale 0";
    EXPECT_EQ(settings->Group()->Alpha(), 1);
    ui->OpenScreen(GameScreenType::MainMenu);
    // Two frames catch the fade-out midway, with alpha strictly between 0 and 1, so that the next
    // open meets a fade still running.
    Step(2);
    const float reached = settings->Group()->Alpha();
    EXPECT_LT(reached, 1);
    EXPECT_GT(reached, 0);
    ui->OpenScreen(GameScreenType::Settings);
    Step(10);
    EXPECT_TRUE(settings->Opened());
    EXPECT_TRUE(settings->gameObject()->ActiveSelf());
    EXPECT_EQ(settings->Group()->Alpha(), 1);
    EXPECT_FALSE(settings->Toggling());

    // Closing leaves no current screen, so the open that follows has none to record as previous.
    ui->CloseCurrentScreen();
    EXPECT_EQ(ui->CurrentGameScreen(), nullptr);
    ui->OpenScreen(GameScreenType::MainMenu);
    EXPECT_EQ(ui->PreviousGameScreen(), nullptr);
    EXPECT_EQ(Current(), GameScreenType::MainMenu);
}

TEST_F(BootTest, RateUsIsOfferedOnceOnTopAndItsButtonOpensTheStorePage) {
    StartToMainMenu();
    GameUI* ui = GameUI::I();
    ui->ShowRateUs();
    EXPECT_EQ(Current(), GameScreenType::RateUs);
    EXPECT_TRUE(Screen(GameScreenType::MainMenu)->Opened()) << "the screen below stays open";
    EXPECT_EQ(ui->PreviousGameScreen()->type, GameScreenType::MainMenu);
    EXPECT_TRUE(Save::GameData().showedRateUs);
    EXPECT_EQ(boot->Platform().Sdk().RatePopupCount(), 1);
    EXPECT_GT(Remotes::InterstitialAvailableTime(), engine::Time::UnscaledTime());

    auto* rateUs = static_cast<RateUsScreen*>(Screen(GameScreenType::RateUs));
    rateUs->RateButton();
    const auto& opened = boot->Platform().Web().Opened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=com.quorvane.game");
    // Checked at two moments: after 0.5 s the buttons are gone but the screen is still up, and
    // after 0.5 + 1.6 = 2.1 s the sequence has closed it.
    StepSeconds(0.5f);
    EXPECT_TRUE(rateUs->gameObject()->ActiveSelf());
    EXPECT_FALSE(rateUs->rateButton->gameObject()->ActiveSelf()) << "thanking, the buttons go";
    StepSeconds(1.6f);
    EXPECT_EQ(Current(), GameScreenType::MainMenu) << "the thank-you sequence stepped back";
    EXPECT_FALSE(rateUs->gameObject()->ActiveSelf());

    ui->ShowRateUs();
    EXPECT_EQ(Current(), GameScreenType::MainMenu) << "offered once only";
}

TEST_F(BootTest, SettingsPanelStoresVolumesQualityAndHaptics) {
    StartToMainMenu();
    // Stored before the panel opens, so that its slider and icons have these values to show.
    Save::SettingsData().musicVolume = 0;
    Save::SettingsData().musicMuted = true;
    GameUI::I()->OpenScreen(GameScreenType::Settings);
    Step(8);
    auto* content = Screen(GameScreenType::Settings)->gameObject()->GetComponentInChildren<SettingsContent>();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->musicSlider->Value(), 0);
    EXPECT_TRUE(content->musicDisabledIcon->ActiveSelf());
    content->ToggleMusic();
    EXPECT_EQ(Save::SettingsData().musicVolume, 0.2f) << "a stored 0 turns on at 0.2";
    EXPECT_FALSE(Save::SettingsData().musicMuted);
    EXPECT_TRUE(content->musicEnabledIcon->ActiveSelf());
    EXPECT_TRUE(Exists("/Settings.json"));
    content->ToggleMusic();
    EXPECT_TRUE(Save::SettingsData().musicMuted);
    EXPECT_EQ(Save::SettingsData().musicVolume, 0.2f) << "muting keeps the volume";

    // Starting from the last index forces the wrap whatever the number of levels: with three, 2
    // steps to 0.
    const int levels = static_cast<int>(engine::QualitySettings::Names().size());
    Save::SettingsData().qualityTierIndex = levels - 1;
    content->ToggleGraphics();
    EXPECT_EQ(Save::SettingsData().qualityTierIndex, 0) << "the last level wraps to 0";
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
    EXPECT_TRUE(content->graphicsDisabledIcon->ActiveSelf());

    // Read first, so the check holds for either stored value.
    const bool haptics = Save::SettingsData().hapticsEnabled;
    content->ToggleHaptics();
    EXPECT_EQ(Save::SettingsData().hapticsEnabled, !haptics);
    EXPECT_EQ(Quorvane::Vibration::Enabled(), !haptics);
}

TEST(LoadingScreenMessages, StepThroughTheTableByFill) {
    struct Case {
        float fill;
        const char* message;
    };
    // A threshold still belongs to the message below it: 0.2 gives the first and 0.21 the second,
    // 0.9 the fifth and 0.901 the last.
    const Case cases[] = {{0, "Echoing Eternity"},       {0.2f, "Echoing Eternity"},        {0.21f, "Generating Resources"},
                          {0.41f, "Preparing Tools"},    {0.61f, "Building Constructions"}, {0.81f, "Spawning Bestagons"},
                          {0.9f, "Spawning Bestagons"}, {0.901f, "Done"}};
    for (const Case& c : cases) EXPECT_STREQ(LoadingScreen::MessageFor(c.fill), c.message) << c.fill;
}

TEST_F(BootTest, TheLoadingBarRunsAtMostOnePointTwoPerSecond) {
    Start();
    // The manager and the loading screen may not exist in the first frames, hence the null checks.
    // Waiting for full progress leaves the bar's own speed as what holds it back.
    ASSERT_TRUE(RunUntil([] {
        return GameUI::I() && GameUI::I()->LoadingScreen() && GameUI::I()->LoadingScreen()->Progress == 1;
    }));
    LoadingScreen* loading = GameUI::I()->LoadingScreen();
    const float start = loading->Fill();
    const float t0 = engine::Time::Time();
    ASSERT_TRUE(RunUntil([loading] { return loading->Fill() >= 1; }));
    // From a fill of 0.4 the bar needs at least (1 - 0.4) / 1.2 = 0.5 s; one frame is allowed for,
    // as the time is seen only at whole frames.
    EXPECT_GE(engine::Time::Time() - t0, (1 - start) / 1.2f - DT);
    EXPECT_EQ(loading->Fill(), 1);
}

}  // namespace
}  // namespace qv::test
