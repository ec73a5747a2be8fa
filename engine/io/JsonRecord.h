#pragma once
// Records to and from JSON text. A record declares its fields once (RecordField.h); the rules for
// each kind of field are in JsonCodec.h.
//
//     std::string text = engine::ToJson(settings);       // compact, keys in declaration order
//     Settings loaded;                                    // starts from the record's defaults
//     if (auto result = engine::FromJson(text, loaded); !result) ... result.error ...
//
// Reading reports the text as a whole: empty text, or text that is only "null", parses to
// nothing (Empty); text that is not JSON (NotJson) or whose top level is not an object
// (NotObject) is invalid. In all three cases the record is left untouched. Invalid UTF-8 inside
// the text is replaced by U+FFFD before parsing rather than failing the whole text.

#include "engine/io/JsonCodec.h"
#include "engine/io/JsonReadResult.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine {

// Parses text whose top level must be an object.
JsonReadResult ParseJsonObject(std::string_view text, Json& out);

// Appends the value's compact JSON text.
template <JsonCodable T>
void AppendJson(std::string& out, const T& value, JsonContext* context = nullptr) {
    JsonWriter writer(out, context);
    JsonCodec<T>::Write(writer, value);
}

template <JsonCodable T>
std::string ToJson(const T& value, JsonContext* context = nullptr) {
    std::string out;
    AppendJson(out, value, context);
    return out;
}

// Reads the fields present in an already parsed object into the record (false when not an object).
template <HasFields T>
bool ReadJson(const Json& object, T& record, JsonContext* context = nullptr) {
    return JsonCodec<T>::Read(object, record, context);
}

// Reads the text into the record, which keeps the values of every field the text does not give.
template <HasFields T>
JsonReadResult FromJson(std::string_view text, T& record, JsonContext* context = nullptr) {
    Json object;
    JsonReadResult result = ParseJsonObject(text, object);
    if (result) JsonCodec<T>::Read(object, record, context);
    return result;
}

}  // namespace engine
