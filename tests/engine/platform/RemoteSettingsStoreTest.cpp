/*
 * Checks how RemoteSettingsStore copes with extreme documents: very deep nesting, text after the
 * closing brace and thousands of repeated keys. Refused text must leave the store empty and not
 * half filled, and repeats must not flood the log.
 */
#include "engine/platform/RemoteSettingsStore.h"

#include "engine/core/Debug.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::LogCapture;
using engine::LogType;
using engine::RemoteSettingsStore;

// Builds arrays inside each other, so 3 gives [[[]]].
std::string Nested(int levels) { return std::string(static_cast<std::size_t>(levels), '[') + std::string(static_cast<std::size_t>(levels), ']'); }

TEST(RemoteSettingsStoreTest, DeepOrTrailingTextIsRefusedWhole) {
    struct Case {
        const char* name;
        std::string text;
        int taken;
        const char* warning;
    };
    // The outer object counts as a level of its own. With the limit of 256, 255 arrays inside it
    // just fit and 256 are one too many. The NUL case is built as a std::string because a plain C
    // string would end at that byte and hide the text behind it.
    const Case cases[] = {
        {"as deep as allowed", R"({"a":1,"doc":)" + Nested(RemoteSettingsStore::MAX_DEPTH - 1) + "}", 2, ""},
        {"one level deeper", R"({"a":1,"doc":)" + Nested(RemoteSettingsStore::MAX_DEPTH) + "}", 0, "deeper than 256 levels"},
        {"60,000 levels", R"({"a":1,"doc":)" + Nested(60000) + "}", 0, "deeper than 256 levels"},
        {"text after a NUL byte", std::string(R"({"a":1})") + '\0' + "{garbage", 0, "not a JSON object"},
        {"a second value", R"({"a":1} {"b":2})", 0, "not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoteSettingsStore store;
        LogCapture log;
        EXPECT_EQ(store.ApplyText(c.text, "test"), c.taken);
        EXPECT_EQ(store.Size(), static_cast<std::size_t>(c.taken));
        if (*c.warning) {
            EXPECT_TRUE(log.Contains(c.warning, LogType::Warning));
        }
    }
    RemoteSettingsStore store;
    store.ApplyText(R"({"doc":)" + Nested(3) + "}", "test");
    EXPECT_EQ(store.Text("doc"), "[[[]]]");
}

TEST(RemoteSettingsStoreTest, RepeatedKeysKeepTheirFirstValuesAndAreReportedInOneLine) {
    std::string text = R"({"a":1,"b":2)";
    // Each round repeats both keys once, so 1000 rounds give the 2000 repeats named in the
    // warning.
    for (int i = 0; i < 1000; ++i) text += R"(,"a":3,"b":4)";
    text += "}";
    RemoteSettingsStore store;
    LogCapture log;
    EXPECT_EQ(store.ApplyText(text, "test"), 2);
    EXPECT_EQ(store.Number("a"), 1);
    EXPECT_EQ(store.Number("b"), 2);
    EXPECT_TRUE(log.Contains("Remote settings (test): 2000 keys are repeated, the first a", LogType::Warning));
    EXPECT_EQ(log.Entries().size(), 1u);
}

}  // namespace
