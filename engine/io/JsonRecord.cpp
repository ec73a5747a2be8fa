/*
 * Turns text into a parsed object in stages, each able to end with its own status: a blank check,
 * the depth scan, UTF-8 repair, the parse, then a test of the top level. The caller's object is
 * assigned only after the last stage, so a refused text leaves it unchanged.
 */
#include "engine/io/JsonRecord.h"

#include "engine/io/Utf8.h"

#include <exception>
#include <string>

namespace engine {

bool JsonTooDeep(std::string_view text) {
    int depth = 0;
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size; ++i) {
        const char c = text[i];
        if (c == '"') {
            // A backslash skips the byte after it, so in "a\"[" the escaped quote does not end the
            // string and the bracket is not counted.
            for (++i; i < size && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '[' || c == '{') {
            if (++depth > MAX_JSON_DEPTH) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

JsonReadResult JsonTooDeepResult() {
    return {JsonReadStatus::NotJson, "the text nests arrays and objects deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels"};
}

JsonReadResult ParseJsonObject(std::string_view text, Json& out) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return {JsonReadStatus::Empty, "the text is empty"};
    if (JsonTooDeep(text)) return JsonTooDeepResult();
    // Declared outside the if because text may view it until the parse is done.
    std::string repaired;
    if (!Utf8::IsValid(text)) {
        repaired = Utf8::Sanitize(text);
        text = repaired;
    }
    Json parsed;
    try {
        parsed = Json::parse(text);
    } catch (const std::exception& e) {
        return {JsonReadStatus::NotJson, e.what()};
    }
    if (parsed.is_null()) return {JsonReadStatus::Empty, "the text holds null"};
    if (!parsed.is_object()) return {JsonReadStatus::NotObject, "the JSON text is not an object"};
    out = std::move(parsed);
    return {};
}

}  // namespace engine
