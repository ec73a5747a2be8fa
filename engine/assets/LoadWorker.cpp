/*
 * Runs submitted jobs on one detached thread fed by a locked queue. The worker stores a job's
 * exception before it sets `done` with release order, and Collect reads `done` with acquire order
 * before it looks at `failure`, so that field needs no lock.
 */
#include "engine/assets/LoadWorker.h"

#include "engine/core/Time.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace engine {
namespace {

struct Worker {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::shared_ptr<LoadJob>> queue;
    std::thread thread;
};

}  // namespace

bool LoadJob::Collect() {
    if (!Finished()) {
        if (TimeDriver::UsesRealClock()) return false;
        done.wait(false, std::memory_order_acquire);
    }
    // The exchange clears the failure, so it is thrown once and a later Collect returns true.
    if (failure) std::rethrow_exception(std::exchange(failure, nullptr));
    return true;
}

std::shared_ptr<LoadJob> LoadWorker::Submit(std::function<void()> work) {
    // Made once and never destroyed: the thread waits for work for the whole run.
    static Worker* worker = [] {
        auto* w = new Worker();
        w->thread = std::thread([w] {
            for (;;) {
                std::shared_ptr<LoadJob> job;
                {
                    std::unique_lock guard(w->lock);
                    // The condition is tested under the lock, so a job queued before the wait
                    // begins is not missed.
                    w->wake.wait(guard, [w] { return !w->queue.empty(); });
                    job = std::move(w->queue.front());
                    w->queue.pop_front();
                }
                try {
                    job->work();
                } catch (...) {
                    job->failure = std::current_exception();
                }
                // Whatever the function captured is released on this thread, before the job counts
                // as finished.
                job->work = nullptr;
                job->done.store(true, std::memory_order_release);
                job->done.notify_all();
            }
        });
        w->thread.detach();
        return w;
    }();
    auto job = std::make_shared<LoadJob>();
    job->work = std::move(work);
    {
        std::lock_guard guard(worker->lock);
        worker->queue.push_back(job);
    }
    worker->wake.notify_one();
    return job;
}

}  // namespace engine
