#include "core/save/SaveFile.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

#include <algorithm>
#include <climits>
#include <ctime>
#include <filesystem>
#include <system_error>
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

// A write that waits: the file's last text, and its rank.
struct Waiting {
    std::string path;
    std::string text;
    int rank = RANK_SETTINGS;
};

struct State {
    std::unordered_map<std::string, FileState> files;
    engine::FileSync sync = engine::FileSync::Full;
    std::uint64_t writes = 0;
    int batchDepth = 0;
    std::vector<Waiting> batched;  // in order of last write
    bool frameOpen = false;        // a frame of the loop runs while FrameWrites lives
    bool frameWrites = false;      // FrameWrites lives
    std::vector<Waiting> frame;    // waiting for the frame's end, in order of last write
};

State& Current() {
    static State state;
    return state;
}

FileState& Of(const std::string& path) { return Current().files[path]; }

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
bool KeepAside(const std::string& path, std::string_view reason, std::string& error) {
    std::error_code missing;  // through a link: a link to nothing holds nothing to keep
    if (std::filesystem::status(path, missing).type() == std::filesystem::file_type::not_found) return true;
    const engine::TextResult read = engine::File::ReadAllText(path);
    if (!read) {
        error = read.error;
        return false;
    }
    const std::string aside = AsideName(path, reason);
    const engine::IoResult written = engine::File::WriteAllText(aside, read.text, Current().sync);
    if (!written) {
        error = written.error;
        return false;
    }
    engine::Debug::LogWarningFormat("The save file {0} was kept as {1}", path, aside);
    return true;
}

bool Fail(const std::string& path, FileState& file, std::string_view error) {
    file.stale = true;
    engine::Debug::LogErrorFormat("Couldn't save file to {0}! Exception: {1}", path, error);
    return false;
}

bool WriteNow(const std::string& path, std::string_view text) {
    State& state = Current();
    FileState& file = Of(path);
    if (!file.loaded) {
        if (!file.heldLogged)
            engine::Debug::LogWarningFormat("The save file {0} is not written before it is loaded; the change stays in memory", path);
        file.heldLogged = true;
        return false;
    }
    if (!file.keepReason.empty()) {
        std::string error;
        if (!KeepAside(path, file.keepReason, error))
            return Fail(path, file, "the file could not be kept aside first, so it is left as it is (" + error + ")");
        file.keepReason.clear();
    }
    ++state.writes;
    const engine::IoResult result = engine::File::WriteAllText(path, text, state.sync);
    if (!result) return Fail(path, file, result.error);
    file.stale = false;
    return true;
}

void Hold(std::vector<Waiting>& list, Waiting write) {
    std::erase_if(list, [&](const Waiting& entry) { return entry.path == write.path; });
    list.push_back(std::move(write));
}

// Writes the files by rank, then in the order of their last writes. A later file may depend on an
// earlier one (an item file marked migrated on the tiers it raised, items given for a pile emptied
// in the game file): after a failure the rest wait, stale, for their next write.
void WriteAll(std::vector<Waiting> list) {
    std::stable_sort(list.begin(), list.end(), [](const Waiting& a, const Waiting& b) { return a.rank < b.rank; });
    bool failed = false;
    for (const Waiting& write : list) {
        if (failed)
            Of(write.path).stale = true;
        else
            failed = !WriteNow(write.path, write.text);
    }
}

}  // namespace

bool Write(const std::string& path, std::string_view text, int rank) {
    State& state = Current();
    if (state.batchDepth > 0)
        Hold(state.batched, {path, std::string(text), rank});
    else if (state.frameOpen)
        Hold(state.frame, {path, std::string(text), rank});
    else
        return WriteNow(path, text);
    return true;
}

void Flush() {
    State& state = Current();
    if (!state.frame.empty()) WriteAll(std::exchange(state.frame, {}));
}

void MarkLoaded(const std::string& path) { Of(path).loaded = true; }
bool IsLoaded(const std::string& path) { return Of(path).loaded; }

bool IsStale(const std::string& path) { return Of(path).stale; }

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
        WriteAll(std::move(batched));
        return;
    }
    for (Waiting& write : batched) Hold(state.frame, std::move(write));
}

FrameWrites::FrameWrites() {
    State& state = Current();
    if (state.frameWrites) engine::Debug::LogError("The save files' frame writes are installed twice; the second does nothing");
    if (state.frameWrites) return;
    state.frameWrites = true;
    start = engine::Application::Join(engine::FrameStage::Input, INT_MIN, [] { Current().frameOpen = true; });
    end = engine::Application::Join(engine::FrameStage::Destruction, INT_MAX, [] {
        Flush();
        Current().frameOpen = false;
    });
}

FrameWrites::~FrameWrites() {
    if (!start.Holds()) return;
    State& state = Current();
    start.Release();
    end.Release();
    Flush();
    state.frameOpen = false;
    state.frameWrites = false;
}

void SetSync(engine::FileSync sync) { Current().sync = sync; }

std::uint64_t WriteCount() { return Current().writes; }

void ForgetAll() {
    State& state = Current();
    state.files.clear();
    state.batched.clear();
    state.frame.clear();
    state.frameOpen = false;
}

}  // namespace SaveFile
