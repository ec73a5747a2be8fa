/*
 * Chooses the data folder lazily and remembers the choice in one shared state. Path resolves the
 * folder once, then tries to create it on each call until that succeeds. SetPath, which the
 * command-line parser also uses, discards the choice so that the next Path starts over; it should
 * therefore run before the folder is first used.
 */
#include "engine/io/DataFolder.h"

#include "engine/core/Debug.h"
#include "engine/io/File.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace engine::DataFolder {
namespace {

struct State {
    std::string overridePath;   // from SetPath or the command line
    std::string resolved;       // the folder in use, once chosen
    bool created = false;
    std::string failedToCreate;  // the folder last reported as impossible to create
};

// A local static is built on the first call, so it is ready even when used during the start-up of
// other globals.
State& Current() {
    static State state;
    return state;
}

// Works on the text alone and does not resolve symbolic links: "/data/x/../saves/" becomes
// "/data/saves". The root "/" keeps its slash.
std::string Absolute(const std::string& folder) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(folder, error);
    if (error) path = folder;
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

std::string FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// When HOME is unset or empty, the user database is asked; the working folder is the last resort.
std::string HomeFolder() {
    std::string home = FromEnvironment("HOME");
    if (!home.empty()) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return ".";
}

std::string Choose() {
    const State& state = Current();
    if (!state.overridePath.empty()) return Absolute(state.overridePath);
    if (std::string fromVariable = FromEnvironment("QUORVANE_DATA_DIR"); !fromVariable.empty()) return Absolute(fromVariable);
    // The emptiness test must come first, because front() on an empty string is undefined.
    if (std::string xdg = FromEnvironment("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') return Absolute(xdg + "/quorvane");
    return Absolute(HomeFolder() + "/.local/share/quorvane");
}

}  // namespace

const std::string& Path() {
    State& state = Current();
    // The environment is read only here, so later changes to it go unnoticed until SetPath clears
    // the choice.
    if (state.resolved.empty()) state.resolved = Choose();
    if (!state.created) {
        std::error_code error;
        std::filesystem::create_directories(state.resolved, error);
        // The extra folder test also fills the error used in the message below; when there is
        // none, the path exists as something else.
        if (!error && std::filesystem::is_directory(state.resolved, error)) {
            state.created = true;
            // Writes that a crash interrupted leave their temporary files behind.
            File::RemoveLeftoverTemporaries(state.resolved);
        } else if (state.failedToCreate != state.resolved) {
            // Since each call tries again, remembering the folder keeps the same failure from
            // being logged every time.
            state.failedToCreate = state.resolved;
            Debug::LogErrorFormat("Could not create the data folder {0}: {1}", state.resolved,
                                  error ? error.message() : std::string("not a folder"));
        }
    }
    return state.resolved;
}

bool ConfigureFromCommandLine(int argc, const char* const* argv) {
    constexpr std::string_view flag = "--data-dir";
    bool ok = true;
    // Scanning goes on after a valid or an incomplete flag, so the last folder given wins:
    // "--data-dir a --data-dir=b" selects b.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i] ? argv[i] : "";
        if (argument == flag) {
            if (i + 1 < argc && argv[i + 1] && argv[i + 1][0] != '\0') {
                // Advancing i consumes the folder, so it is not examined as an argument itself.
                SetPath(argv[++i]);
            } else {
                Debug::LogError("--data-dir needs a folder");
                ok = false;
            }
        } else if (argument.substr(0, flag.size() + 1) == "--data-dir=") {
            const std::string_view folder = argument.substr(flag.size() + 1);
            if (folder.empty()) {
                Debug::LogError("--data-dir needs a folder");
                ok = false;
            } else {
                SetPath(std::string(folder));
            }
        }
    }
    return ok;
}

// Nothing is created until the next Path. A reference obtained from Path earlier refers to the
// string cleared here, so it reads empty until Path is called again.
void SetPath(const std::string& folder) {
    State& state = Current();
    state.overridePath = folder;
    state.resolved.clear();
    state.created = false;
}

}  // namespace engine::DataFolder
