#pragma once
// The outcome of reading a JSON text, and the depth limit every reader of JSON text holds to
// (kept apart from the JSON library, so that headers which only name them stay light).

#include <string>
#include <string_view>

namespace engine {

enum class JsonReadStatus { Ok, Empty, NotJson, NotObject };

struct JsonReadResult {
    JsonReadStatus status = JsonReadStatus::Ok;
    std::string error;  // a description when status is not Ok

    explicit operator bool() const { return status == JsonReadStatus::Ok; }
};

// Every JSON text the engine reads nests arrays and objects at most this deep: readers, copiers
// and writers of parsed values recurse once a level, so a deeper text is refused as a whole
// (NotJson, with a message saying so). Documents, records, settings and the manifest all hold
// to it.
inline constexpr int MAX_JSON_DEPTH = 256;

// Whether the text nests arrays and objects deeper than MAX_JSON_DEPTH (one scan over its bytes,
// skipping strings; the text need not be valid JSON).
bool JsonTooDeep(std::string_view text);
// The error of a text refused for its depth.
JsonReadResult JsonTooDeepResult();

}  // namespace engine
