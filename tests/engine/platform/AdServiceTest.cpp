/*
 * Checks how the ad service answers requests for interstitials, rewarded ads and banners under
 * each configured outcome, using a clock set by hand. A show call returns at once whether the ad
 * went up, and its callback waits for a later Update. Requests take their start time from the
 * global TimeDriver while Update is handed the time, so a test has to keep the two in step. The
 * fixture's At does both, and the callbacks append to a shared list that shows their order.
 */
#include "engine/platform/AdService.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class AdServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is global, so it is reset before and after each test to keep one test's time
        // out of the next.
        TimeDriver::Reset();
        ads.SetReady(true);
        ads.SetAdSeconds(2);
    }
    void TearDown() override { TimeDriver::Reset(); }
    // Sets the clock that new requests read, then delivers whatever is due by that same time.
    void At(double t) {
        TimeDriver::SetRealtime(t);
        ads.Update(t);
    }

    LogCapture log;  // keeps the request lines out of the test output
    AdService ads;
    std::vector<std::string> events;
};

}  // namespace

// The ad is requested at 10 and lasts 2 s, so a shown one ends at 12. A failed one still counts as
// available beforehand, but its show call returns false and its callback comes at the next update.
// When unavailable, an interstitial stays silent while a rewarded ad still answers "not earned".
TEST_F(AdServiceTest, OutcomesDecideAvailabilityReturnValueAndWhenCallbacksCome) {
    struct Case {
        AdKind kind;
        AdOutcome outcome;
        bool available;
        bool shown;
        std::vector<std::string> atNextUpdate;    // at the time of the request
        std::vector<std::string> afterAdSeconds;  // 2 s later
    };
    const Case cases[] = {
        {AdKind::Interstitial, AdOutcome::Shown, true, true, {}, {"closed"}},
        {AdKind::Interstitial, AdOutcome::Failed, true, false, {"closed"}, {}},
        {AdKind::Interstitial, AdOutcome::Unavailable, false, false, {}, {}},
        {AdKind::Rewarded, AdOutcome::Shown, true, true, {}, {"earned"}},
        {AdKind::Rewarded, AdOutcome::Failed, true, false, {"not earned"}, {}},
        {AdKind::Rewarded, AdOutcome::Unavailable, false, false, {"not earned"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind == AdKind::Rewarded ? "rewarded " : "interstitial ") +
                     std::string(AdOutcomeName(c.outcome)));
        // A fresh service for each row keeps requests and outcomes from carrying over.
        AdService service;
        service.SetReady(true);
        service.SetAdSeconds(2);
        service.SetOutcome(c.kind, c.outcome);
        std::vector<std::string> seen;
        TimeDriver::SetRealtime(10);
        bool available = false, shown = false;
        if (c.kind == AdKind::Interstitial) {
            available = service.InterstitialAvailable("ad_interstitial_idle");
            shown = service.ShowInterstitial("ad_interstitial_idle", [&] { seen.push_back("closed"); });
        } else {
            available = service.RewardedAvailable("ad_rewarded_resources_raft");
            shown = service.ShowRewarded("ad_rewarded_resources_raft",
                                         [&](bool earned) { seen.push_back(earned ? "earned" : "not earned"); });
        }
        EXPECT_EQ(available, c.available);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(service.Showing(), c.shown);
        EXPECT_TRUE(seen.empty()) << "never inside the show call";
        service.Update(10);
        EXPECT_EQ(seen, c.atNextUpdate);
        seen.clear();
        service.Update(11.9);
        EXPECT_TRUE(seen.empty());
        // The end time itself counts: at 10 + 2 = 12 the ad closes, though at 11.9 it was still
        // up.
        service.Update(12);
        EXPECT_EQ(seen, c.afterAdSeconds);
        EXPECT_FALSE(service.Showing());
    }
}

TEST_F(AdServiceTest, ASecondAdWhileOneIsUpFails) {
    TimeDriver::SetRealtime(5);
    EXPECT_TRUE(ads.ShowInterstitial("first", [&] { events.push_back("first closed"); }));
    EXPECT_FALSE(ads.ShowRewarded("second", [&](bool earned) { events.push_back(earned ? "earned" : "not earned"); }));
    EXPECT_FALSE(ads.ShowInterstitial("third", [&] { events.push_back("third closed"); }));
    ASSERT_TRUE(ads.ShowingAd().has_value());
    EXPECT_EQ(ads.ShowingAd()->placement, "first");
    // The two refusals are due at once, so they are answered at 5, ahead of the first ad, which
    // runs until 7.
    At(5);
    EXPECT_EQ(events, (std::vector<std::string>{"not earned", "third closed"}));
    At(7);
    EXPECT_EQ(events, (std::vector<std::string>{"not earned", "third closed", "first closed"}));
    // Refused requests are recorded too, in the order they were made.
    ASSERT_EQ(ads.Requests().size(), 3u);
    EXPECT_EQ(ads.Requests()[1].outcome, AdOutcome::Failed);
}

TEST_F(AdServiceTest, PlacementOutcomesOverrideTheKindAndNothingIsAvailableBeforeTheSdkIsReady) {
    ads.SetOutcome(AdKind::Interstitial, AdOutcome::Unavailable);
    ads.SetPlacementOutcome("ad_interstitial_level_failed", AdOutcome::Shown);
    EXPECT_FALSE(ads.InterstitialAvailable("ad_interstitial_idle"));
    EXPECT_TRUE(ads.InterstitialAvailable("ad_interstitial_level_failed"));
    EXPECT_EQ(ads.OutcomeFor(AdKind::Interstitial, "ad_interstitial_level_failed"), AdOutcome::Shown);

    // Readiness outranks both the placement's outcome and the kind's.
    ads.SetReady(false);
    EXPECT_FALSE(ads.InterstitialAvailable("ad_interstitial_level_failed"));
    bool closed = false;
    EXPECT_FALSE(ads.ShowInterstitial("ad_interstitial_level_failed", [&] { closed = true; }));
    At(100);
    EXPECT_FALSE(closed) << "an unavailable interstitial never calls back";
    // Only the show call is recorded; the availability checks above leave no request behind.
    ASSERT_EQ(ads.Requests().size(), 1u);
    EXPECT_EQ(ads.Requests()[0].outcome, AdOutcome::Unavailable);
    EXPECT_EQ(ads.Requests()[0].placement, "ad_interstitial_level_failed");
}

// Failed ads are due at the moment of the request, so all of these fall due together at time 1 and
// only the request order separates them.
TEST_F(AdServiceTest, CallbacksComeInTheOrderTheyFellDueAndNewOnesWaitForTheNextUpdate) {
    ads.SetOutcome(AdKind::Rewarded, AdOutcome::Failed);
    ads.SetOutcome(AdKind::Interstitial, AdOutcome::Failed);
    TimeDriver::SetRealtime(1);
    ads.ShowRewarded("a", [&](bool) { events.push_back("a"); });
    ads.ShowInterstitial("b", [&] {
        events.push_back("b");
        // Requested while callbacks are being delivered, so it has to wait for the next update
        // even though its time has already come.
        ads.ShowInterstitial("c", [&] { events.push_back("c"); });
    });
    ads.ShowRewarded("d", nullptr);  // a missing callback is skipped
    // The exception is caught and logged as an error, and "f" behind it still runs.
    ads.ShowInterstitial("e", [&] { throw std::runtime_error("boom"); });
    ads.ShowInterstitial("f", [&] { events.push_back("f"); });
    At(1);
    EXPECT_EQ(events, (std::vector<std::string>{"a", "b", "f"}));
    EXPECT_TRUE(log.Contains("boom", LogType::Error));
    // The time has not moved; a second update alone is enough to release "c".
    At(1);
    EXPECT_EQ(events, (std::vector<std::string>{"a", "b", "f", "c"}));
    EXPECT_EQ(ads.PendingCallbacks(), 0u);
}

// The request is remembered while the service is not ready, and visibility follows readiness,
// hiding and the outcome.
TEST_F(AdServiceTest, BannerIsVisibleOnlyWhileRequestedShownAndReady) {
    ads.SetReady(false);
    ads.ShowBanner();
    EXPECT_FALSE(ads.BannerVisible());
    ads.SetReady(true);
    EXPECT_TRUE(ads.BannerVisible()) << "a banner asked for before initialisation appears once ready";
    ads.HideBanner();
    EXPECT_FALSE(ads.BannerVisible());
    ads.SetOutcome(AdKind::Banner, AdOutcome::Failed);
    ads.ShowBanner();
    EXPECT_FALSE(ads.BannerVisible());
}
