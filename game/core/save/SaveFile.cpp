#include "core/save/SaveFile.h"

#include "engine/core/Debug.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <unordered_set>

namespace SaveFile {
namespace {

struct State {
    std::unordered_set<std::string> stale;
    engine::FileSync sync = engine::FileSync::Full;
    std::uint64_t writes = 0;
};

State& Current() {
    static State state;
    return state;
}

// "<path>.corrupt-YYYYMMDD-HHMMSS", with a counter when that name is taken.
std::string AsideName(const std::string& path) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char stamp[32] = "unknown-time";
    if (::localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".corrupt-" + stamp;
    std::string name = base;
    std::error_code error;
    for (int n = 2; std::filesystem::symlink_status(name, error).type() != std::filesystem::file_type::not_found; ++n) {
        if (error && error != std::errc::no_such_file_or_directory) break;
        name = base + "-" + std::to_string(n);
    }
    return name;
}

}  // namespace

bool Write(const std::string& path, std::string_view text) {
    State& state = Current();
    ++state.writes;
    const engine::IoResult result = engine::File::WriteAllText(path, text, state.sync);
    if (!result) {
        state.stale.insert(path);
        engine::Debug::LogErrorFormat("Couldn't save file to {0}! Exception: {1}", path, result.error);
        return false;
    }
    state.stale.erase(path);
    return true;
}

bool IsStale(const std::string& path) { return Current().stale.contains(path); }

std::string KeepInvalid(const std::string& path) {
    if (!engine::File::Exists(path)) return {};
    const std::string aside = AsideName(path);
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        const std::string error = std::error_code(errno, std::generic_category()).message();
        engine::Debug::LogErrorFormat("Couldn't keep the invalid save file {0} as {1}: {2}", path, aside, error);
        return {};
    }
    engine::Debug::LogWarningFormat("The invalid save file {0} was kept as {1}", path, aside);
    return aside;
}

std::string KeepCopy(const std::string& path, std::string_view text) {
    const std::string aside = AsideName(path);
    const engine::IoResult result = engine::File::WriteAllText(aside, text, Current().sync);
    if (!result) {
        engine::Debug::LogErrorFormat("Couldn't keep a copy of the save file {0} as {1}: {2}", path, aside, result.error);
        return {};
    }
    engine::Debug::LogWarningFormat("A copy of the save file {0} was kept as {1}", path, aside);
    return aside;
}

void SetSync(engine::FileSync sync) { Current().sync = sync; }

std::uint64_t WriteCount() { return Current().writes; }

}  // namespace SaveFile
