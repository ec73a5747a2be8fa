#pragma once
// The publisher SDK's remote game settings as it would have downloaded them: a flat store of raw
// values by key, read from local JSON documents. Each document is a JSON object; later documents
// override earlier ones key by key. A value is kept as a number or as text: strings stay text,
// numbers and booleans (as 1 or 0) are numbers, and nested objects or arrays are kept as their JSON
// text (so a tuning document may be written inline rather than as an escaped string). Typing the
// values into the game's settings record is the game's business.

#include "engine/io/JsonRecord.h"
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct RemoteValue {
    enum class Kind { Number, Text };
    Kind kind = Kind::Text;
    double number = 0;   // the value for Number
    std::string text;    // the value for Text; for Number the value as written in the document
};

class RemoteSettingsStore {
public:
    // The deepest nesting of arrays and objects in a document; a deeper one is refused whole.
    static constexpr int MAX_DEPTH = MAX_JSON_DEPTH;

    // Applies one document. Text that is not a JSON object, is nested deeper than MAX_DEPTH or has
    // anything but white space after its value counts as a document without entries (logged with
    // `source`); a key repeated within a document keeps its first value (logged once for all);
    // null values are skipped. Returns the number of keys taken from the document.
    int ApplyText(std::string_view text, std::string_view source);
    // The same for a file; a missing file applies nothing and logs nothing (returns 0).
    int ApplyFile(const std::string& path);

    void Set(std::string key, RemoteValue value);
    void Clear() { values.clear(); }

    bool Has(std::string_view key) const;
    const RemoteValue* Find(std::string_view key) const;
    std::optional<double> Number(std::string_view key) const;     // Number values only
    std::optional<std::string> Text(std::string_view key) const;  // the text of either kind
    std::vector<std::string> Keys() const;                        // in key order
    std::size_t Size() const { return values.size(); }

private:
    std::map<std::string, RemoteValue, std::less<>> values;
};

}  // namespace engine
