/*
 * Loads JSON documents into a map of raw values and answers typed lookups from it. ApplyFile reads
 * a whole file and hands its text to ApplyText, which checks it first and only then merges its
 * entries, so a refused document leaves the store as it was. Lookups go through the same map, and
 * a later document or Set replaces the value under its key.
 */
#include "engine/platform/RemoteSettingsStore.h"

#include "engine/core/Debug.h"
#include "engine/io/JsonRecord.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>

namespace engine {

int RemoteSettingsStore::ApplyText(std::string_view text, std::string_view source) {
    // Depth is judged on the raw text, before a tree is built from it.
    if (JsonTooDeep(text)) {
        Debug::LogWarningFormat("Remote settings ({0}) are refused: {1}; no entries taken", source, JsonTooDeepResult().error);
        return 0;
    }
    // The root object's keys sit at depth 1; a repeated one is dropped so that the first wins.
    std::set<std::string> seen;
    std::vector<std::string> repeated;
    // Returning false for a key drops it together with its value. In {"a":1,"b":{"a":2},"a":3} the
    // inner a is at depth 2 and passes, while the second root a is dropped, which leaves a as 1.
    Json::parser_callback_t firstWins = [&](int depth, Json::parse_event_t event, Json& parsed) {
        if (event != Json::parse_event_t::key || depth != 1) return true;
        std::string key = parsed.get<std::string>();
        if (seen.insert(key).second) return true;
        repeated.push_back(std::move(key));
        return false;
    };
    // The last argument turns exceptions off: malformed text gives a discarded value, tested
    // below.
    Json doc = Json::parse(text.begin(), text.end(), firstWins, false);
    // The parser stops at a NUL byte as at the end of the text: what follows would go unread.
    if (doc.is_discarded() || !doc.is_object() || text.find('\0') != std::string_view::npos) {
        Debug::LogWarningFormat("Remote settings ({0}) are not a JSON object; no entries taken", source);
        return 0;
    }
    if (repeated.size() == 1)
        Debug::LogWarningFormat("Remote settings ({0}): key {1} is repeated; the first value is kept", source, repeated.front());
    if (repeated.size() > 1)
        Debug::LogWarningFormat("Remote settings ({0}): {2} keys are repeated, the first {1}; the first value of each is kept", source,
                                repeated.front(), repeated.size());

    int taken = 0;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const Json& v = it.value();
        RemoteValue value;
        // A null leaves the value of an earlier document in place, so it can't be used to remove a
        // key. It still counts as the first value: {"a":null,"a":5} takes nothing.
        if (v.is_null()) continue;
        if (v.is_string()) {
            value.kind = RemoteValue::Kind::Text;
            value.text = v.get<std::string>();
        } else if (v.is_boolean()) {
            value.kind = RemoteValue::Kind::Number;
            value.number = v.get<bool>() ? 1 : 0;
            value.text = v.get<bool>() ? "1" : "0";
        } else if (v.is_number()) {
            value.kind = RemoteValue::Kind::Number;
            // A double can't hold every large integer, but the text keeps all its digits:
            // 9007199254740993 is stored as the number 9007199254740992.
            value.number = v.get<double>();
            value.text = v.dump();
        } else {
            value.kind = RemoteValue::Kind::Text;
            // An indent of -1 gives compact text on one line, and the replace handler substitutes
            // invalid UTF-8 where dump would otherwise throw.
            value.text = v.dump(-1, ' ', false, Json::error_handler_t::replace);
        }
        values[it.key()] = std::move(value);
        ++taken;
    }
    return taken;
}

int RemoteSettingsStore::ApplyFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    std::ostringstream text;
    // An empty file gives empty text, which is no JSON object, so unlike a missing file it is
    // logged.
    text << in.rdbuf();
    return ApplyText(text.str(), path);
}

void RemoteSettingsStore::Set(std::string key, RemoteValue value) { values[std::move(key)] = std::move(value); }

bool RemoteSettingsStore::Has(std::string_view key) const { return values.find(key) != values.end(); }

// The pointer leads into the map: it stays valid while other keys are added, but not after Clear,
// and a later write to the same key changes what it shows.
const RemoteValue* RemoteSettingsStore::Find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

// Text is not converted, so a value given as the string "5" yields none here.
std::optional<double> RemoteSettingsStore::Number(std::string_view key) const {
    const RemoteValue* v = Find(key);
    if (!v || v->kind != RemoteValue::Kind::Number) return std::nullopt;
    return v->number;
}

std::optional<std::string> RemoteSettingsStore::Text(std::string_view key) const {
    const RemoteValue* v = Find(key);
    if (!v) return std::nullopt;
    return v->text;
}

std::vector<std::string> RemoteSettingsStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values.size());
    for (const auto& [k, v] : values) keys.push_back(k);
    return keys;
}

}  // namespace engine
