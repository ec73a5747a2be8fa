#include "engine/platform/PublisherSdk.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/platform/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

using namespace engine;

namespace {

// The engine clock is global state, so it is reset on both sides of a test. An SDK made inside a
// test body is destroyed before the fixture's members, so the folder outlives it.
class PublisherSdkTest : public ::testing::Test {
protected:
    void SetUp() override { TimeDriver::Reset(); }
    void TearDown() override { TimeDriver::Reset(); }
    void At(double t) { TimeDriver::SetRealtime(t); }

    // Parsing throws on a line that isn't complete JSON, so a broken line fails the test on its
    // own.
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> lines;
        std::istringstream in(folder.Read(AnalyticsLog::FILE_NAME));
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    testing_support::TempFolder folder;
    LogCapture log;
};

}  // namespace

TEST_F(PublisherSdkTest, InitialisesAfterTheDelayInRealTimeWithoutLoggingTheKey) {
    SdkSettings settings;
    settings.applicationKey = "qzvkrmw";
    settings.initializeDelay = 1.5;
    PublisherSdk sdk(settings);
    EXPECT_EQ(sdk.ConfiguredApplicationKey(), "qzvkrmw");
    // Time 100 is far beyond the delay of 1.5, which shows that the wait counts from Initialize
    // and not from construction.
    sdk.Update(100);
    EXPECT_FALSE(sdk.Initialized()) << "nothing happens before Initialize";

    At(2);
    sdk.Initialize({sdk.ConfiguredApplicationKey()});
    EXPECT_TRUE(sdk.HasApplicationKey());
    EXPECT_FALSE(sdk.InterstitialAvailable("ad_interstitial_idle"));
    // Initialize ran at 2, so with a delay of 1.5 the SDK is due at 3.5: a time passed as 3.4 is
    // too early, and exactly 3.5 is enough.
    sdk.Update(3.4);
    EXPECT_FALSE(sdk.Initialized());
    At(3.5);
    sdk.Update();
    EXPECT_TRUE(sdk.Initialized());
    EXPECT_TRUE(sdk.InterstitialAvailable("ad_interstitial_idle"));

    sdk.Initialize({"other"});
    EXPECT_TRUE(log.Contains("Initialize called again", LogType::Warning));
    for (const auto& e : log.Entries()) EXPECT_EQ(e.message.find("qzvkrmw"), std::string::npos) << e.message;

    PublisherSdk keyless;
    keyless.Initialize({});
    EXPECT_TRUE(log.Contains("without an application key", LogType::Warning));
}

TEST_F(PublisherSdkTest, AnalyticsAndItemEventsAreJsonLinesInTheFileAndTheLog) {
    PublisherSdk sdk({}, folder.File(AnalyticsLog::FILE_NAME));
    At(4.25);
    sdk.TrackLevelStarted(3);
    sdk.TrackLevelFailed(3, 0);
    sdk.TrackLevelCompleted(3, 7);
    sdk.TrackStageStarted(1);
    sdk.TrackStageFailed(1, 2);
    sdk.TrackStageCompleted(1, 3);
    // The newline in the name must be escaped in the file. Written raw, it would split the event
    // over two lines and break the count of 12 below.
    sdk.TrackChunkStarted("Chunk \"1\"\n", 1);
    sdk.TrackChunkFailed();
    sdk.TrackChunkCompleted();
    sdk.TrackItem("tool_axe_2");
    // The byte 0xff isn't valid UTF-8, on which the default dump of nlohmann::json throws. The
    // event must still produce a line.
    sdk.TrackItem(std::string("bad\xff utf8"));
    sdk.ShowRatePopup();

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 12u);
    const std::vector<std::string> names = {"level_started", "level_failed",   "level_completed", "stage_started",
                                            "stage_failed",  "stage_completed", "chunk_started",   "chunk_failed",
                                            "chunk_completed", "item",          "item",            "rate_popup"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["event"], names[i]);
        EXPECT_DOUBLE_EQ(lines[i]["time"].get<double>(), 4.25);
        EXPECT_TRUE(lines[i]["unixTime"].is_number_integer());
    }
    EXPECT_EQ(lines[1]["level"], 3);
    EXPECT_EQ(lines[2]["score"], 7);
    EXPECT_EQ(lines[6]["chunkName"], "Chunk \"1\"\n");
    EXPECT_EQ(lines[6]["chunkIndex"], 1);
    // The three fields are event, time and unixTime, which the other events carry too.
    EXPECT_EQ(lines[7].size(), 3u) << "the SDK's chunk-failed event takes no arguments";
    EXPECT_EQ(lines[9]["item"], "tool_axe_2");
    EXPECT_EQ(sdk.RatePopupCount(), 1);
    EXPECT_TRUE(log.Contains("Analytics: {\"event\":\"level_completed\""));
}

TEST_F(PublisherSdkTest, ConsentWithdrawalStopsAnalyticsAndGdprAnswerComesFromSettings) {
    SdkSettings settings;
    EXPECT_FALSE(PublisherSdk(settings).GdprApplies().has_value());
    settings.gdprApplies = true;
    // Nothing here creates the sub folder, so the analytics side has to make it before writing.
    PublisherSdk sdk(settings, folder.File("sub/" + std::string(AnalyticsLog::FILE_NAME)));
    EXPECT_EQ(sdk.GdprApplies(), true);
    sdk.TrackLevelStarted(1);
    sdk.WithdrawConsent();
    // The second withdrawal must add no further event, and the level and item after it leave no
    // trace in the file.
    sdk.WithdrawConsent();
    sdk.TrackLevelStarted(2);
    sdk.TrackItem("x");
    EXPECT_TRUE(sdk.ConsentWithdrawn());
    std::istringstream in(folder.Read("sub/" + std::string(AnalyticsLog::FILE_NAME)));
    std::vector<std::string> events;
    for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line)["event"]);
    EXPECT_EQ(events, (std::vector<std::string>{"level_started", "consent_withdrawn"}));
}

TEST_F(PublisherSdkTest, AnUnwritableAnalyticsFileIsReportedOnceAndEventsStillReachTheLog) {
    // No folder can be created under /proc, so opening the file fails whatever rights the test
    // runs with.
    PublisherSdk sdk({}, "/proc/qv-no-such-folder/analytics.jsonl");
    sdk.TrackLevelStarted(1);
    sdk.TrackLevelStarted(2);
    int warnings = 0;
    for (const auto& e : log.Entries()) warnings += e.type == LogType::Warning;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(log.Contains("\"level\":2"));
}
