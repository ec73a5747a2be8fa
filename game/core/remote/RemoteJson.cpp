#include "core/remote/RemoteJson.h"

#include "engine/io/Utf8.h"

#include <exception>

namespace RemoteJson {

namespace {

// Builds the document tree from the parser's events; a repeated member name skips its value.
class FirstWinsBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    Json root;
    std::vector<std::string> repeated;
    std::string error;

    bool null() { return Place(Json(nullptr)); }
    bool boolean(bool value) { return Place(Json(value)); }
    bool number_integer(number_integer_t value) { return Place(Json(value)); }
    bool number_unsigned(number_unsigned_t value) { return Place(Json(value)); }
    bool number_float(number_float_t value, const string_t&) { return Place(Json(value)); }
    bool string(string_t& value) { return Place(Json(std::move(value))); }
    bool binary(binary_t& value) { return Place(Json::binary(std::move(value))); }

    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(string_t& name) {
        if (skipDepth > 0) return true;
        Json& object = *stack.back();
        if (object.contains(name)) {
            repeated.push_back(name);
            skipNext = true;
        } else {
            member = &object[name];
        }
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error = e.what();
        return false;
    }

private:
    // Where the next value goes; null when it is skipped.
    Json* Slot() {
        if (stack.empty()) return &root;
        Json& parent = *stack.back();
        if (parent.is_array()) {
            parent.push_back(nullptr);
            return &parent.back();
        }
        return member;
    }

    bool Place(Json value) {
        if (skipDepth > 0) return true;
        if (skipNext) {
            skipNext = false;
            return true;
        }
        *Slot() = std::move(value);
        return true;
    }

    bool Open(Json container) {
        if (skipDepth > 0 || skipNext) {
            skipNext = false;
            ++skipDepth;
            return true;
        }
        Json* slot = Slot();
        *slot = std::move(container);
        stack.push_back(slot);
        return true;
    }

    bool Close() {
        if (skipDepth > 0) {
            --skipDepth;
            return true;
        }
        stack.pop_back();
        return true;
    }

    std::vector<Json*> stack;
    Json* member = nullptr;
    int skipDepth = 0;
    bool skipNext = false;
};

}  // namespace

ParseResult Parse(std::string_view text, Json& out, std::string_view source) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return {ParseStatus::Empty, "the text is empty"};
    std::string repaired;
    if (!engine::Utf8::IsValid(text)) {
        repaired = engine::Utf8::Sanitize(text);
        text = repaired;
    }
    FirstWinsBuilder builder;
    bool ok = false;
    try {
        ok = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& e) {
        return {ParseStatus::NotJson, e.what()};
    }
    if (!ok) return {ParseStatus::NotJson, builder.error.empty() ? "the text is not JSON" : builder.error};
    for (const std::string& name : builder.repeated)
        engine::Debug::LogWarningFormat("Remote {0}: key {1} is repeated; the first value is kept", source, name);
    if (builder.root.is_null()) return {ParseStatus::Empty, "the text holds null"};
    if (!builder.root.is_object()) return {ParseStatus::NotObject, "the JSON text is not an object"};
    out = std::move(builder.root);
    return {};
}

void CheckedReader::WrongType() {
    ++warnings;
    engine::Debug::LogWarningFormat("Remote {0}: {1} has a value of the wrong type; it is not used", source,
                                    path.empty() ? std::string("the document") : path);
}

void CheckedReader::Unknown(std::string_view key) {
    ++warnings;
    std::string where = path.empty() ? std::string(key) : path + "." + std::string(key);
    engine::Debug::LogWarningFormat("Remote {0}: unknown key {1} skipped", source, where);
}

}  // namespace RemoteJson
