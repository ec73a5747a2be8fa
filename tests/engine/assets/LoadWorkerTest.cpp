// Async loads read and parse on the load worker: the frames go on while it works on the real
// clock, and on the virtual clock a load takes the same frames on every run.
#include "AssetFixture.h"

#include "engine/assets/LoadWorker.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

namespace assettest {
namespace {

using namespace engine;

class LoadWorkerTest : public AssetTest {
protected:
    void TearDown() override {
        TimeDriver::UseRealClock(false);
        AssetTest::TearDown();
    }
};

TEST_F(LoadWorkerTest, JobsRunOffTheMainThreadAndCollectRethrowsTheirFailures) {
    const auto main = std::this_thread::get_id();
    std::thread::id ranOn;
    auto job = LoadWorker::Submit([&] { ranOn = std::this_thread::get_id(); });
    auto failing = LoadWorker::Submit([] { throw std::runtime_error("unreadable"); });
    EXPECT_TRUE(job->Collect()) << "the virtual clock waits for the job";
    EXPECT_NE(ranOn, main);
    EXPECT_THROW(failing->Collect(), std::runtime_error);
}

TEST_F(LoadWorkerTest, OnTheRealClockABusyWorkerDoesNotStallTheFrames) {
    TimeDriver::UseRealClock(true);
    std::promise<void> release;
    auto blocker = LoadWorker::Submit([gate = release.get_future().share()] { gate.wait(); });
    auto load = AssetCatalogue::LoadAssetAsync<ToolData>("TestToolData");
    Step(3);
    EXPECT_FALSE(load.IsDone()) << "still queued behind the busy job, and the frames ran";
    release.set_value();
    for (int i = 0; i < 5000 && !load.IsDone(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Step();
    }
    ASSERT_TRUE(load.IsDone());
    EXPECT_EQ(load.Status(), AsyncStatus::Succeeded);
    ASSERT_NE(load.Result(), nullptr);
    EXPECT_TRUE(blocker->Finished());
}

}  // namespace
}  // namespace assettest
