/*
 * Checks which web addresses may be opened and how an accepted one reaches the desktop. Open tests
 * the address, builds an argument list and gives it to a launcher function, which the tests
 * replace with a recorder. SpawnDetached is tried separately with real programs.
 */
#include "engine/platform/WebOpener.h"

#include "engine/core/Debug.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(WebOpener, OpensOnlyPlainHttpsAddresses) {
    // The scheme matches in either case, and a host must follow it directly. Spaces, quotes,
    // control characters and shell signs are refused, as are non-ASCII letters and a percent sign
    // without two hex digits after it. The last entry gives its length, 22, explicitly: 20
    // characters of address, the NUL byte and the x, since the constructor would otherwise stop at
    // the NUL.
    const struct {
        std::string url;
        bool allowed;
    } cases[] = {
        {"https://play.google.com/store/apps/details?id=com.quorvane.game", true},
        {"HTTPS://example.com", true},
        {"https://example.com/a%20b?x=1&y=2#top", true},
        {"https://[::1]:8443/", false},  // a host must come first, not a bracket
        {"http://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.com/;rm -rf ~", false},
        {"https://example.com/$(id)", false},
        {"https://example.com/`id`", false},
        {"https://example.com/a|b", false},
        {"https://example.com/a'b", false},
        {"https://example.com/a\"b", false},
        {"https://example.com/a\\b", false},
        {"https://example.com/a<b>", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nsecond", false},
        {"https://example.com/%zz", false},
        {"https://example.com/%2", false},
        {"https://exämple.com", false},
        {" https://example.com", false},
        {"https://example.com/" + std::string(3000, 'a'), false},
        {std::string("https://example.com/\0x", 22), false},
    };
    for (const auto& c : cases) EXPECT_EQ(WebOpener::IsAllowed(c.url), c.allowed) << c.url;
}

TEST(WebOpener, HandsTheAddressToXdgOpenAsOneArgumentAndLogsRefusals) {
    std::vector<std::vector<std::string>> launched;
    // The recorder reports success without starting anything, so Open takes the address as opened.
    WebOpener opener([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    LogCapture log;
    const std::string store = "https://play.google.com/store/apps/details?id=com.quorvane.game&hl=en";
    EXPECT_TRUE(opener.Open(store));
    EXPECT_FALSE(opener.Open("file:///"));
    EXPECT_FALSE(opener.Open("https://x.org/\x1b[2J;reboot"));
    ASSERT_EQ(launched.size(), 1u);
    // The ampersand in the address needs no quoting, because the address is an argument of its own
    // and no command line is put together.
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", store}));
    EXPECT_EQ(opener.Opened(), (std::vector<std::string>{store}));
    EXPECT_TRUE(log.Contains("Refused to open the web address \"file:///\"", LogType::Warning));
    EXPECT_TRUE(log.Contains("\"https://x.org/?[2J;reboot\"", LogType::Warning)) << "control characters cleaned";

    // An address that passes the check but can't be launched logs an error instead of a warning,
    // and doesn't join the opened list.
    WebOpener failing([](const std::vector<std::string>&) { return false; });
    EXPECT_FALSE(failing.Open(store));
    EXPECT_TRUE(log.Contains("Couldn't open the web address", LogType::Error));
    EXPECT_TRUE(failing.Opened().empty());
}

TEST(WebOpener, SpawnsAProgramFromAnArgumentVector) {
    LogCapture log;
    // The program named true ignores its arguments, and the semicolon reaches it as plain text. A
    // program that can't be found must be reported to the caller as false.
    EXPECT_TRUE(WebOpener::SpawnDetached({"true", "https://example.com/;false"}));
    EXPECT_FALSE(WebOpener::SpawnDetached({"qv-no-such-program-here"}));
    EXPECT_FALSE(WebOpener::SpawnDetached({}));
    EXPECT_TRUE(log.Contains("Couldn't start qv-no-such-program-here", LogType::Error));
}
