#include "core/save/SaveFile.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace SaveFile {
namespace {

struct FileState {
    bool loaded = false;
    bool stale = false;
    bool heldLogged = false;  // the held write before Load has been reported
    std::string keepReason;   // not empty while a copy is owed
};

// A write that waits: the file's last text, its rank, and the copy to keep aside first (taken
// from the file's state when the write goes to the disk).
struct Waiting {
    std::string path;
    std::string text;
    int rank = RANK_SETTINGS;
    std::string keepReason;
};

// What the disk work did with one file, for the main thread to take in: whether the file now
// holds the text, the copy still owed when it could not be made, and what to log.
struct Outcome {
    std::string path;
    bool written = false;
    std::string keepReason;
    std::vector<std::pair<engine::LogType, std::string>> logs;
};

std::atomic<std::uint64_t>& Writes() {
    static std::atomic<std::uint64_t> writes = 0;
    return writes;
}

// "<path>.<reason>-YYYYMMDD-HHMMSS", with a counter when that name is taken.
std::string AsideName(const std::string& path, std::string_view reason) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char stamp[32] = "unknown-time";
    if (::localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + "." + std::string(reason) + "-" + stamp;
    std::string name = base;
    std::error_code error;
    for (int n = 2; std::filesystem::symlink_status(name, error).type() != std::filesystem::file_type::not_found; ++n) {
        if (error && error != std::errc::no_such_file_or_directory) break;
        name = base + "-" + std::to_string(n);
    }
    return name;
}

// Copies the file now at the path aside; true when it is kept (or there is nothing to keep).
bool KeepAside(const std::string& path, std::string_view reason, engine::FileSync sync, Outcome& outcome,
               std::string& error) {
    std::error_code missing;  // through a link: a link to nothing holds nothing to keep
    if (std::filesystem::status(path, missing).type() == std::filesystem::file_type::not_found) return true;
    const engine::TextResult read = engine::File::ReadAllText(path);
    if (!read) {
        error = read.error;
        return false;
    }
    const std::string aside = AsideName(path, reason);
    std::string warning;
    const engine::IoResult written = engine::File::WriteAllText(aside, read.text, sync, warning);
    if (!warning.empty()) outcome.logs.emplace_back(engine::LogType::Warning, warning);
    if (!written) {
        error = written.error;
        return false;
    }
    outcome.logs.emplace_back(engine::LogType::Warning,
                              engine::Debug::Format("The save file {0} was kept as {1}", path, aside));
    return true;
}

// The disk work of one write: the copy owed, then the file. Logs nothing itself (it may run off
// the main thread); the outcome says what to log.
Outcome WriteToDisk(const Waiting& write, engine::FileSync sync) {
    Outcome outcome;
    outcome.path = write.path;
    const auto fail = [&](std::string_view error) {
        outcome.logs.emplace_back(engine::LogType::Error,
                                  engine::Debug::Format("Couldn't save file to {0}! Exception: {1}", write.path, error));
        return outcome;
    };
    if (!write.keepReason.empty()) {
        std::string error;
        if (!KeepAside(write.path, write.keepReason, sync, outcome, error)) {
            outcome.keepReason = write.keepReason;
            return fail("the file could not be kept aside first, so it is left as it is (" + error + ")");
        }
    }
    Writes().fetch_add(1);
    std::string warning;
    const engine::IoResult result = engine::File::WriteAllText(write.path, write.text, sync, warning);
    if (!warning.empty()) outcome.logs.emplace_back(engine::LogType::Warning, warning);
    if (!result) return fail(result.error);
    outcome.written = true;
    return outcome;
}

// Writes the files in the order given. A later file may depend on an earlier one (an item file
// marked migrated on the tiers it raised, items given for a pile emptied in the game file): after
// a failure the rest are not written and wait, stale, for their next write.
std::vector<Outcome> WriteInOrder(const std::vector<Waiting>& list, engine::FileSync sync) {
    std::vector<Outcome> outcomes;
    bool failed = false;
    for (const Waiting& write : list) {
        if (failed) {
            outcomes.push_back({write.path, false, write.keepReason, {}});
            continue;
        }
        outcomes.push_back(WriteToDisk(write, sync));
        failed = !outcomes.back().written;
    }
    return outcomes;
}

// Puts a write among those waiting: it replaces an earlier write of the same file (taking over the
// copy that one owed) and goes last.
void Hold(std::vector<Waiting>& list, Waiting write) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->path != write.path) continue;
        if (write.keepReason.empty()) write.keepReason = std::move(it->keepReason);
        list.erase(it);
        break;
    }
    list.push_back(std::move(write));
}

// The save writer's thread: it takes the files handed to it, in order, and writes them one after
// the other, so that the frame never waits for the disk. Files handed over while earlier ones
// are still being written wait together; a later text of a file still waiting replaces the
// earlier one, and each handing over keeps the game file before the item file, so the files on
// disk only ever move forward, in the same order as written at once.
class Writer {
public:
    Writer() : thread([this] { Run(); }) {}

    ~Writer() {
        {
            const std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_all();
        thread.join();  // what was handed over is written first
    }

    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void HandOver(std::vector<Waiting> list, engine::FileSync sync) {
        if (list.empty()) return;
        {
            const std::lock_guard lock(mutex);
            for (Waiting& write : list) Hold(waiting, std::move(write));
            syncMode = sync;
        }
        wake.notify_all();
    }

    // Returns once everything handed over is on the disk.
    void Wait() {
        std::unique_lock lock(mutex);
        idle.wait(lock, [&] { return waiting.empty() && !busy; });
    }

    std::vector<Outcome> TakeOutcomes() {
        const std::lock_guard lock(mutex);
        return std::exchange(outcomes, {});
    }

private:
    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stop || !waiting.empty(); });
            if (waiting.empty()) return;
            std::vector<Waiting> list = std::exchange(waiting, {});
            // By rank, then in the order of the last writes.
            std::stable_sort(list.begin(), list.end(), [](const Waiting& a, const Waiting& b) { return a.rank < b.rank; });
            const engine::FileSync sync = syncMode;
            busy = true;
            lock.unlock();
            std::vector<Outcome> done = WriteInOrder(list, sync);
            lock.lock();
            busy = false;
            for (Outcome& outcome : done) outcomes.push_back(std::move(outcome));
            if (waiting.empty()) idle.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::vector<Waiting> waiting;  // handed over, not taken yet, in order of last write
    std::vector<Outcome> outcomes;  // done, not taken in by the main thread yet
    engine::FileSync syncMode = engine::FileSync::Full;
    bool busy = false;
    bool stop = false;
    std::thread thread;  // last: starts once the rest is made
};

struct State {
    std::unordered_map<std::string, FileState> files;
    engine::FileSync sync = engine::FileSync::Full;
    int batchDepth = 0;
    std::vector<Waiting> batched;  // in order of last write
    bool frameOpen = false;        // a frame of the loop runs while FrameWrites lives
    bool frameWrites = false;      // FrameWrites lives
    std::vector<Waiting> frame;    // waiting for the frame's end, in order of last write
    std::unique_ptr<Writer> writer;  // while FrameWrites lives
};

State& Current() {
    static State state;
    return state;
}

FileState& Of(const std::string& path) { return Current().files[path]; }

// Takes in what the disk work did: the files' staleness, copies still owed, and its log.
void TakeIn(std::vector<Outcome> outcomes) {
    for (Outcome& outcome : outcomes) {
        for (const auto& [type, message] : outcome.logs) {
            if (type == engine::LogType::Error)
                engine::Debug::LogError(message);
            else
                engine::Debug::LogWarning(message);
        }
        FileState& file = Of(outcome.path);
        file.stale = !outcome.written;
        if (!outcome.keepReason.empty() && file.keepReason.empty()) file.keepReason = std::move(outcome.keepReason);
    }
}

// Waits for the writer's files to reach the disk and takes in what it did.
void WaitForWriter() {
    State& state = Current();
    if (!state.writer) return;
    state.writer->Wait();
    TakeIn(state.writer->TakeOutcomes());
}

// Readies writes for the disk, by rank and then in the order of their last writes: each takes the
// copy its file owes. A write before the file's Load is held (the change stays in memory), and
// the files after it wait, stale, as after a failure.
std::vector<Waiting> Ready(std::vector<Waiting> list, bool& held) {
    std::stable_sort(list.begin(), list.end(), [](const Waiting& a, const Waiting& b) { return a.rank < b.rank; });
    held = false;
    std::vector<Waiting> ready;
    for (Waiting& write : list) {
        FileState& file = Of(write.path);
        if (held) {
            file.stale = true;
            continue;
        }
        if (!file.loaded) {
            if (!file.heldLogged)
                engine::Debug::LogWarningFormat("The save file {0} is not written before it is loaded; the change stays in memory",
                                                write.path);
            file.heldLogged = true;
            held = true;
            continue;
        }
        write.keepReason = std::exchange(file.keepReason, {});
        ready.push_back(std::move(write));
    }
    return ready;
}

// Writes the files now, on this thread, after what the writer still holds. False when not all of
// them were written.
bool WriteAllNow(std::vector<Waiting> list) {
    WaitForWriter();
    bool held = false;
    const std::vector<Waiting> ready = Ready(std::move(list), held);
    std::vector<Outcome> outcomes = WriteInOrder(ready, Current().sync);
    const bool written = !held && std::all_of(outcomes.begin(), outcomes.end(), [](const Outcome& o) { return o.written; });
    TakeIn(std::move(outcomes));
    return written;
}

// Hands the frame's writes to the writer. Without one, and where a file is not loaded yet or owes
// a copy kept aside (rare: after a damaged file or a migration), they are written at once after
// what the writer holds, so that the rules above play out exactly as they are written.
void HandOverFrame() {
    State& state = Current();
    if (state.frame.empty()) return;
    std::vector<Waiting> list = std::exchange(state.frame, {});
    const bool special = std::any_of(list.begin(), list.end(), [](const Waiting& write) {
        const FileState& file = Of(write.path);
        return !file.loaded || !file.keepReason.empty();
    });
    if (!state.writer || special) {
        WriteAllNow(std::move(list));
        return;
    }
    TakeIn(state.writer->TakeOutcomes());
    bool held = false;
    state.writer->HandOver(Ready(std::move(list), held), state.sync);
}

}  // namespace

bool Write(const std::string& path, std::string_view text, int rank) {
    State& state = Current();
    if (state.batchDepth > 0)
        Hold(state.batched, {path, std::string(text), rank, {}});
    else if (state.frameOpen)
        Hold(state.frame, {path, std::string(text), rank, {}});
    else
        return WriteAllNow({{path, std::string(text), rank, {}}});
    return true;
}

void Flush() {
    HandOverFrame();
    WaitForWriter();
}

void WaitForWrites() { WaitForWriter(); }

void MarkLoaded(const std::string& path) { Of(path).loaded = true; }
bool IsLoaded(const std::string& path) { return Of(path).loaded; }

bool IsStale(const std::string& path) {
    WaitForWriter();
    return Of(path).stale;
}

void KeepBeforeNextWrite(const std::string& path, std::string_view reason) {
    FileState& file = Of(path);
    if (file.keepReason.empty()) file.keepReason = reason;
}

Batch::Batch() { ++Current().batchDepth; }

Batch::~Batch() {
    State& state = Current();
    if (--state.batchDepth > 0) return;
    auto batched = std::exchange(state.batched, {});
    if (!state.frameOpen) {
        WriteAllNow(std::move(batched));
        return;
    }
    for (Waiting& write : batched) Hold(state.frame, std::move(write));
}

FrameWrites::FrameWrites() {
    State& state = Current();
    if (state.frameWrites) engine::Debug::LogError("The save files' frame writes are installed twice; the second does nothing");
    if (state.frameWrites) return;
    state.frameWrites = true;
    try {
        state.writer = std::make_unique<Writer>();
    } catch (const std::system_error& e) {
        engine::Debug::LogWarningFormat("The save writer could not start ({0}); the saves are written at each frame's end", e.what());
    }
    start = engine::Application::Join(engine::FrameStage::Input, INT_MIN, [] { Current().frameOpen = true; });
    end = engine::Application::Join(engine::FrameStage::Destruction, INT_MAX, [] {
        HandOverFrame();
        Current().frameOpen = false;
    });
}

FrameWrites::~FrameWrites() {
    if (!start.Holds()) return;
    State& state = Current();
    start.Release();
    end.Release();
    Flush();
    state.writer.reset();
    state.frameOpen = false;
    state.frameWrites = false;
}

void SetSync(engine::FileSync sync) { Current().sync = sync; }

std::uint64_t WriteCount() {
    WaitForWriter();
    return Writes().load();
}

void ForgetAll() {
    WaitForWriter();
    State& state = Current();
    state.files.clear();
    state.batched.clear();
    state.frame.clear();
    state.frameOpen = false;
}

}  // namespace SaveFile
