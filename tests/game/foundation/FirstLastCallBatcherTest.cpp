/*
 * Runs a call batcher against a hand-driven clock. The first request runs at once; later ones
 * within the window replace each other, and OnUpdate runs the last of them when the window ends.
 * Tests therefore need both clock steps and OnUpdate calls.
 */
#include "foundation/FirstLastCallBatcher.h"

#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::TimeDriver;

namespace {

class FirstLastCallBatcherTest : public ::testing::Test {
protected:
    void SetUp() override { TimeDriver::Reset(); }
    void TearDown() override { TimeDriver::Reset(); }

    // Advances game time to `time` (dyadic steps, so the times are exact).
    static void AdvanceTo(float time) {
        while (engine::Time::Time() < time) TimeDriver::BeginFrame(0.125f);
    }

    std::vector<std::string> runs;
    std::function<void()> Record(std::string name) {
        // Stores the time of running, not of requesting, so a deferred call shows its delay.
        return [this, name] { runs.push_back(name + "@" + std::to_string(engine::Time::Time())); };
    }
};

TEST_F(FirstLastCallBatcherTest, FirstRunsAtOnceAndTheLastOfTheWindowAtItsEnd) {
    FirstLastCallBatcher batcher(1);
    batcher.BatchExecute(Record("first"));
    AdvanceTo(0.25f);
    batcher.BatchExecute(Record("second"));
    batcher.OnUpdate();
    AdvanceTo(0.5f);
    batcher.BatchExecute(Record("third"));
    while (engine::Time::Time() < 1.5f) {
        batcher.OnUpdate();
        TimeDriver::BeginFrame(0.125f);
    }
    EXPECT_EQ(runs, (std::vector<std::string>{"first@" + std::to_string(0.0f), "third@" + std::to_string(1.0f)}));

    // The window was not moved by the late run: the next request runs at once.
    batcher.BatchExecute(Record("fourth"));
    // The window dates from the first run at 0, so at 1.5 it is over; counted from the late run at
    // 1 it would last until 2.
    EXPECT_EQ(runs.size(), 3u);
    batcher.OnUpdate();
    EXPECT_EQ(runs.size(), 3u);
}

TEST_F(FirstLastCallBatcherTest, QuietRequestsRunAtOnce) {
    FirstLastCallBatcher batcher(0.25f);
    for (int i = 0; i < 3; ++i) {
        batcher.BatchExecute(Record("r"));
        EXPECT_EQ(runs.size(), static_cast<std::size_t>(i + 1));
        // Requests spaced exactly one window apart do not wait.
        AdvanceTo(engine::Time::Time() + 0.25f);
    }
    batcher.OnUpdate();
    EXPECT_EQ(runs.size(), 3u);
}

}  // namespace
