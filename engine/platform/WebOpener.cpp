/*
 * Opens web addresses by starting xdg-open through a replaceable launcher. Open first puts the
 * address through IsAllowed, then launches, and records the address only if the launcher reports
 * success. SpawnDetached runs a command without waiting for it and leaves a background thread to
 * collect its exit.
 */
#include "engine/platform/WebOpener.h"

#include "engine/core/Debug.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

// POSIX leaves this declaration to the program; it is passed on so that the child gets the same
// environment.
extern char** environ;

namespace engine {
namespace {

// The cast matters: a negative char is undefined behaviour for isxdigit.
bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

bool IsAllowedChar(char c) {
    // isalnum depends on the locale, so the bound keeps letters to ASCII. Below, strchr also finds
    // the terminating NUL, which is why that is excluded separately.
    if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80) return true;
    return std::strchr("-._~:/?#[]@=&+,%", c) != nullptr && c != '\0';
}

// The address as it may appear in the log: printable ASCII only, and not too long.
std::string ForLog(std::string_view url) {
    std::string text;
    for (char c : url.substr(0, 200)) {
        auto u = static_cast<unsigned char>(c);
        text += (u >= 0x20 && u < 0x7f) ? c : '?';
    }
    if (url.size() > 200) text += "...";
    return text;
}

}  // namespace

WebOpener::WebOpener(Launcher l) : launcher(std::move(l)) {}

bool WebOpener::IsAllowed(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    // The lower bound also keeps the scheme loop within the text. The scheme matches in any case.
    if (url.size() <= scheme.size() || url.size() > MAX_LENGTH) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    std::string_view rest = url.substr(scheme.size());
    // A host must follow: not empty, not starting with a separator.
    if (rest.empty() || std::strchr("/?#@:[", rest.front()) != nullptr) return false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        char c = rest[i];
        if (!IsAllowedChar(c)) return false;
        // A percent sign needs two hex digits after it: "%2F" passes, while "%2" at the end fails
        // the length test before anything is read past it.
        if (c == '%' && (i + 2 >= rest.size() || !IsHex(rest[i + 1]) || !IsHex(rest[i + 2]))) return false;
    }
    return true;
}

bool WebOpener::Open(std::string_view url) {
    if (!IsAllowed(url)) {
        Debug::LogWarningFormat("Refused to open the web address \"{0}\": only plain https addresses are opened",
                                ForLog(url));
        return false;
    }
    std::string address(url);
    // An empty launcher counts as a failure, as calling it would throw. The address is a single
    // argument, so no shell interprets its "&" or "#".
    if (!launcher || !launcher({"xdg-open", address})) {
        Debug::LogErrorFormat("Couldn't open the web address \"{0}\"", address);
        return false;
    }
    opened.push_back(std::move(address));
    return true;
}

bool WebOpener::SpawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow the strings of argv, which outlive the spawn call; the list must end in
    // a null pointer.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    // The error comes back as the return value, not in errno, and the name is looked up on PATH.
    int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        Debug::LogErrorFormat("Couldn't start {0}: {1}", argv[0], std::strerror(rc));
        return false;
    }
    // Reap the child whenever it ends, so that it leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        // A wait interrupted by a signal is retried; any other error ends the thread.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    // True means the program started; its exit status is not examined.
    return true;
}

}  // namespace engine
