#pragma once
// The background thread of asynchronous loads. Reading files and parsing documents and media
// run here; making objects and activating them stay on the main thread, which collects a job's
// result in a later frame.
//
// Collecting keeps headless runs deterministic: on the virtual clock the main thread waits for a
// job that is not finished yet, so a load takes the same frames on every run; on the real clock
// it goes on with its frame and looks again in the next one.
//
// Jobs must not touch engine objects, the log or any other main-thread state; what they find
// wrong they return for the main thread to report.

#include <atomic>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class LoadJob {
public:
    // Whether the result may be used now (see above); rethrows on the main thread what the job
    // threw.
    bool Collect();
    bool Finished() const { return done.load(std::memory_order_acquire); }

private:
    friend class LoadWorker;
    std::function<void()> work;
    std::exception_ptr failure;
    std::atomic<bool> done{false};
};

class LoadWorker {
public:
    // Queues `work`; jobs run one at a time in the order they were submitted.
    static std::shared_ptr<LoadJob> Submit(std::function<void()> work);
};

}  // namespace engine
