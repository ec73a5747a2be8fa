#pragma once
// Opens a web address with the system's opener ("xdg-open"), as a phone opens a store link.
// Only https addresses with a host are opened, and only when every character is one an address
// needs (letters, digits and - . _ ~ : / ? # [ ] @ = & + , %XX); quotes, blanks, control
// characters, ; | $ ` ( ) < > \ { } ! ' * and anything outside ASCII are refused. The address
// reaches the opener as one argument of an argument vector (posix_spawn), never through a shell.
// Refused addresses are logged (cleaned of control characters) and not opened.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class WebOpener {
public:
    static constexpr std::size_t MAX_LENGTH = 2048;

    // Starts a program from an argument vector and reports whether it started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    explicit WebOpener(Launcher launcher = SpawnDetached);

    // True when the address was handed to the opener.
    bool Open(std::string_view url);
    const std::vector<std::string>& Opened() const { return opened; }  // addresses handed on

    static bool IsAllowed(std::string_view url);
    // posix_spawnp of argv[0] (searched on PATH), reaped in the background.
    static bool SpawnDetached(const std::vector<std::string>& argv);

private:
    Launcher launcher;
    std::vector<std::string> opened;
};

}  // namespace engine
