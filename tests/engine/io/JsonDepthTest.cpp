// One depth limit for every JSON reader: a text nested deeper than MAX_JSON_DEPTH is refused as
// a whole with a message saying so; one at the limit reads.
#include "engine/core/Debug.h"
#include "engine/io/JsonRecord.h"
#include "engine/io/JsonView.h"
#include "engine/platform/PlatformSettings.h"
#include "engine/platform/RemoteSettingsStore.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

// An object whose key "a" holds arrays nested so that the whole text is `depth` levels deep.
std::string Nested(int depth) {
    return "{\"a\": " + std::string(static_cast<std::size_t>(depth - 1), '[') + "1" +
           std::string(static_cast<std::size_t>(depth - 1), ']') + ", \"s\": \"[[[{{{\\\"[\"}";
}

TEST(JsonDepth, EveryReaderTakesTheLimitAndRefusesOneMore) {
    struct Reader {
        const char* name;
        std::function<bool(const std::string&)> reads;
        const char* refusal;  // logged, or given as the error
    };
    std::string error;
    const Reader readers[] = {
        {"record", [&](const std::string& text) {
             Json out;
             const JsonReadResult result = ParseJsonObject(text, out);
             error = result.error;
             return bool(result);
         }, "deeper than 256 levels"},
        {"document", [&](const std::string& text) {
             JsonDocument out;
             const JsonReadResult result = JsonDocument::ParseObject(text, out);
             error = result.error;
             return bool(result);
         }, "deeper than 256 levels"},
        {"remote settings", [](const std::string& text) {
             RemoteSettingsStore store;
             return store.ApplyText(text, "test") == 2;
         }, "Remote settings (test) are refused"},
        {"platform settings", [](const std::string& text) {
             PlatformSettings settings;
             return settings.ApplyText(text, "test");
         }, "Platform settings (test) are refused"},
    };
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.name);
        LogCapture log;
        error.clear();
        EXPECT_TRUE(reader.reads(Nested(MAX_JSON_DEPTH)));
        EXPECT_FALSE(reader.reads(Nested(MAX_JSON_DEPTH + 1)));
        EXPECT_TRUE(log.Contains(reader.refusal) || error.find(reader.refusal) != std::string::npos) << error;
        EXPECT_FALSE(reader.reads(Nested(15000)));
    }
}

TEST(JsonDepth, TheScanSkipsStringsAndEscapes) {
    EXPECT_FALSE(JsonTooDeep(Nested(MAX_JSON_DEPTH)));
    EXPECT_TRUE(JsonTooDeep(Nested(MAX_JSON_DEPTH + 1)));
    const std::string brackets(1000, '[');
    EXPECT_FALSE(JsonTooDeep("{\"k\": \"" + brackets + "\\\"" + brackets + "\"}"));
    EXPECT_FALSE(JsonTooDeep("\"unterminated \\"));
    EXPECT_TRUE(JsonTooDeep(brackets));
}

}  // namespace
