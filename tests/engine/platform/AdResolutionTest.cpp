// Ads resolved by the player's choice while a window shows them.

#include "engine/platform/AdService.h"

#include <gtest/gtest.h>

namespace {

TEST(AdResolution, AShownAdWaitsForTheChoiceAndAnswersWithIt) {
    engine::AdService ads;
    ads.SetReady(true);
    // In this mode the clock does not close an ad; it stays up until Resolve is called.
    ads.SetManualResolution(true);
    int closed = 0;
    std::vector<bool> results;
    ASSERT_TRUE(ads.ShowInterstitial("ad_interstitial_idle", [&closed] { ++closed; }));
    ads.Update(1000);
    EXPECT_TRUE(ads.Showing()) << "no timer ends it";
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(ads.Resolve(engine::AdService::Resolution::Skipped));
    EXPECT_EQ(closed, 0) << "the callback comes at the next update";
    ads.Update(1000);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ads.Showing());
    EXPECT_FALSE(ads.Resolve(engine::AdService::Resolution::Finished)) << "nothing waits any more";

    const struct {
        engine::AdService::Resolution resolution;
        bool earned;
    } cases[] = {{engine::AdService::Resolution::Finished, true},
                 {engine::AdService::Resolution::Skipped, false},
                 {engine::AdService::Resolution::Failed, false}};
    // Each pass delivers its answer before the next ad is requested, since a request made while an
    // ad is up is refused. The update time can stay at 1001 because the choice, not elapsed time,
    // ends the ad.
    for (const auto& c : cases) {
        ASSERT_TRUE(ads.ShowRewarded("ad_rewarded_resources_pickup", [&results](bool earned) { results.push_back(earned); }));
        ads.Resolve(c.resolution);
        ads.Update(1001);
        ASSERT_FALSE(results.empty());
        EXPECT_EQ(results.back(), c.earned);
    }
    // Three ads and three answers: no callback came twice.
    EXPECT_EQ(results.size(), 3u);
}

}  // namespace
