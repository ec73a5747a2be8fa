#include "engine/io/JsonRecord.h"

#include "engine/io/Utf8.h"

#include <exception>

namespace engine {

JsonReadResult ParseJsonObject(std::string_view text, Json& out) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return {JsonReadStatus::Empty, "the text is empty"};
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
