// The SDK facade: the analytics gate, the interstitial cooldown, rewarded callbacks, the rate
// popup, and the ad-break overlay around an interstitial.

#include "core/remote/AdBreak.h"
#include "core/remote/Remotes.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "game/core/boot/BootFixture.h"
#include "presentation/ui/GameplayScreen.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

// Gives each test its own Platform. The SDK's initialize delay is 0, so the single Update(0) after
// Initialize is the only wait before a test talks to the SDK.
class RemotesTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::Platform> platform;
    void SetUp() override {
        // Application and Remotes keep static state that outlives a test. It is cleared here as
        // well as in TearDown, so a test does not depend on what ran before it.
        engine::Application::Shutdown();
        Remotes::Reset();
        engine::PlatformSettings settings;
        settings.sdk.initializeDelay = 0;
        platform = std::make_unique<engine::Platform>(settings);
        platform->Sdk().Initialize({"abcdefg"});
        platform->Update(0);
    }
    void TearDown() override {
        platform.reset();
        engine::Application::Shutdown();
        Remotes::Reset();
    }
    engine::PublisherSdk& Sdk() { return platform->Sdk(); }
    // Sets real time to an absolute value instead of adding to it: the application is shut down
    // and run afresh for one headless frame of the given length. Remotes is not reset, so a
    // cooldown set at 100 is still there at 104.9.
    static void AtRealTime(float seconds) {
        engine::Application::Shutdown();
        engine::Application::RunHeadless(1, seconds);
    }
};

TEST_F(RemotesTest, WithSendingOffNoEventOrRatePopupReachesTheSdkButAdsStillWork) {
    engine::LogCapture log;
    Remotes::DEBUG_EVENTS = true;
    // DEBUG_EVENTS is on, so the missing log text below shows that the gate stops an event before
    // it is logged, not only before it is sent.
    Remotes::SetSendEvents(false);
    Remotes::TrackLevelStarted(1);
    Remotes::TrackChunkCompleted("Beach", 2);
    Remotes::TrackRateUs();
    EXPECT_EQ(Sdk().Analytics().Count(), 0);
    EXPECT_EQ(Sdk().RatePopupCount(), 0);
    EXPECT_FALSE(log.Contains("[Analytics]"));
    EXPECT_TRUE(Remotes::ShowInterstitial("ad_interstitial_idle", nullptr));

    Remotes::SetSendEvents(true);
    Remotes::TrackLevelFailed(3, 0);
    Remotes::TrackChunkFailed("Beach", 2);
    Remotes::TrackRateUs();
    // The calls made while sending was off were dropped, not queued: the count is 3, not 6.
    EXPECT_EQ(Sdk().Analytics().Count(), 3) << "two events and the popup";
    EXPECT_EQ(Sdk().RatePopupCount(), 1);
    EXPECT_TRUE(log.Contains("[Analytics] Level Failed (3, 0)"));
    EXPECT_TRUE(log.Contains("[Analytics] Chunk Failed (Beach, 2)"));
    EXPECT_TRUE(log.Contains("[Analytics] Rate Us shown"));
}

TEST_F(RemotesTest, TheInterstitialCooldownClosesAtOnceUntilItHasPassed) {
    AtRealTime(100);
    Remotes::SetInterstitialCooldown(5);
    // The cooldown runs from the moment it is set: 100 + 5 = 105. At 104.9 it still holds, and at
    // exactly 105 it is over, so the end is inclusive.
    AtRealTime(104.9f);
    EXPECT_FALSE(Remotes::InterstitialAvailable("ad_interstitial_idle"));
    int closed = 0;
    EXPECT_FALSE(Remotes::ShowInterstitial("ad_interstitial_idle", [&closed] { ++closed; }));
    // A refused interstitial still runs its close callback, and does so before ShowInterstitial
    // returns, so a caller that waits for the close is not left hanging.
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(Sdk().Ads().Requests().empty());
    AtRealTime(105);
    EXPECT_TRUE(Remotes::InterstitialAvailable("ad_interstitial_idle"));
}

TEST_F(RemotesTest, RewardedAdsRunOnlyTheCallbackOfTheirResult) {
    int success = 0, failed = 0;
    Remotes::ShowRewarded("ad_rewarded_resources_pickup", [&] { ++success; }, [&] { ++failed; });
    platform->Update(10);
    EXPECT_EQ(success, 1);
    EXPECT_EQ(failed, 0);
    Sdk().Ads().SetOutcome(engine::AdKind::Rewarded, engine::AdOutcome::Failed);
    Remotes::ShowRewarded("ad_rewarded_resources_raft", [&] { ++success; }, [&] { ++failed; });
    // This call has no failure callback, so a failure must cope with null and failed rises by one,
    // not two.
    Remotes::ShowRewarded("ad_rewarded_resources_raft", [&] { ++success; }, nullptr);
    platform->Update(20);
    EXPECT_EQ(success, 1);
    EXPECT_EQ(failed, 1);
}

// Times count from the first Show. At 1.7 s no ad is requested yet, at 1.8 s one is, at 4.8 s the
// button is refused and at 6.3 s it works. The time scale is 0 all the while, so the overlay has
// to count real time.
TEST_F(BootTest, AdBreakFreezesTimeAsksForTheAdInRealTimeAndThawsOnce) {
    StartToMainMenu(R"({"sdk": {"initializeDelay": 0, "interstitial": "unavailable"}})");
    GameManager::I()->StartGame(0);
    StepSeconds(1);
    AdBreak* adBreak = GameUI::I()->GameplayScreen()->AdBreak();
    engine::Time::SetTimeScale(0.5f);
    adBreak->Show("");
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    EXPECT_TRUE(adBreak->gameObject()->ActiveSelf());
    adBreak->Show("");  // ignored while up: the remembered scale stays 0.5
    // A reference, not a copy, so the request made later shows up in it.
    const auto& requests = boot->Platform().Sdk().Ads().Requests();
    StepSeconds(1.7f);
    EXPECT_TRUE(requests.empty());
    StepSeconds(0.1f);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].placement, "ad_interstitial_non_interaction");

    // The SDK never closes an unavailable ad: only the overlay's button after 6 s.
    StepSeconds(3.0f);
    adBreak->FallbackCloseButton();
    EXPECT_EQ(engine::Time::TimeScale(), 0) << "5 s after Show the button does nothing";
    StepSeconds(1.5f);
    adBreak->FallbackCloseButton();
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
    // A scale that differs from the remembered 0.5 makes a second restore visible.
    engine::Time::SetTimeScale(2);
    adBreak->Hide();
    EXPECT_EQ(engine::Time::TimeScale(), 2) << "a second hide restores nothing";
    StepSeconds(1.1f);
    EXPECT_FALSE(adBreak->gameObject()->ActiveSelf());
    EXPECT_FALSE(GameUI::I()->GameplayScreen()->ADBreakStarted());
    EXPECT_LT(GameUI::I()->GameplayScreen()->timeForNextNonInterActionAd, 1e30f) << "the next periodic ad is timed from now";
}

}  // namespace
}  // namespace qv::test
