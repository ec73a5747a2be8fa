#pragma once
// A parsed JSON text held as one flat array of values, for reading documents fast: a scene of a
// megabyte parses in a few milliseconds (simdjson underneath) and is walked without an
// allocation per value. A JsonDocument owns the values; a JsonView is a cheap handle to one of
// them, valid while its document lives.
//
// JsonView answers the questions field codecs ask with the names nlohmann::json uses for them
// (is_object(), find(), begin()/end() with key(), size(), get<T>(), dump()), so one codec reads
// from either: saves go through nlohmann::json, documents through JsonView. Differences:
// - objects keep their members in the text's order, and find() gives the first of repeated keys;
// - get<T>() takes bool, the integer types, float, double, std::string_view and std::string, and
//   gives T{} for a value of another type (check the type first);
// - dump() writes compact text in JsonWriter's forms.

#include "engine/io/JsonCodec.h"
#include "engine/io/JsonReadResult.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

enum class JsonType : std::uint8_t { Null, Bool, Int, UInt, Float, String, Array, Object };

// One value. Containers are followed by their contents (an object's members as key, value,
// key, value ...); `span` counts the value's nodes with everything inside it, so the next
// sibling is `span` nodes on.
struct JsonNode {
    JsonType type = JsonType::Null;
    std::uint32_t length = 0;  // bytes of a string; members of an object; elements of an array
    std::uint32_t span = 1;
    union {
        bool boolean;
        std::int64_t integer;
        std::uint64_t unsignedInteger;
        double number;
        const char* text;
    };
    JsonNode() : integer(0) {}
};

class JsonView {
public:
    class Iterator;

    JsonView();  // a null value
    explicit JsonView(const JsonNode* node) : node(node) {}

    JsonType type() const { return node->type; }
    bool is_null() const { return node->type == JsonType::Null; }
    bool is_boolean() const { return node->type == JsonType::Bool; }
    bool is_number() const { return is_number_integer() || node->type == JsonType::Float; }
    // Like nlohmann::json: unsigned integers count as integers too.
    bool is_number_integer() const { return node->type == JsonType::Int || node->type == JsonType::UInt; }
    bool is_number_unsigned() const { return node->type == JsonType::UInt; }
    bool is_number_float() const { return node->type == JsonType::Float; }
    bool is_string() const { return node->type == JsonType::String; }
    bool is_array() const { return node->type == JsonType::Array; }
    bool is_object() const { return node->type == JsonType::Object; }

    // Members of an object, elements of an array, 0 for null and 1 for any other value.
    std::size_t size() const {
        if (is_object() || is_array()) return node->length;
        return is_null() ? 0 : 1;
    }
    bool empty() const { return size() == 0; }

    template <class T>
    T get() const;

    Iterator begin() const;
    Iterator end() const;
    // The member named `key` (the first, when repeated), or end().
    Iterator find(std::string_view key) const;
    bool contains(std::string_view key) const;

    std::string dump() const;

    friend bool operator==(JsonView a, JsonView b) { return a.node == b.node; }

private:
    const JsonNode* node;
};

// Walks an object's members (key() and the value) or an array's elements; nothing else.
class JsonView::Iterator {
public:
    using value_type = JsonView;
    using difference_type = std::ptrdiff_t;

    Iterator() = default;
    Iterator(const JsonNode* at, bool inObject) : at(at), inObject(inObject) {}

    std::string_view key() const { return {at->text, at->length}; }
    JsonView value() const { return JsonView(inObject ? at + 1 : at); }
    JsonView operator*() const { return value(); }

    struct Arrow {
        JsonView view;
        const JsonView* operator->() const { return &view; }
    };
    Arrow operator->() const { return {value()}; }

    Iterator& operator++() {
        at = inObject ? at + 1 + at[1].span : at + at->span;
        return *this;
    }
    Iterator operator++(int) {
        Iterator before = *this;
        ++*this;
        return before;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.at == b.at; }

private:
    const JsonNode* at = nullptr;
    bool inObject = false;
};

inline JsonView::Iterator JsonView::begin() const {
    if (is_object() || is_array()) return Iterator(node + 1, is_object());
    return end();
}

inline JsonView::Iterator JsonView::end() const { return Iterator(node + node->span, is_object()); }

inline JsonView::Iterator JsonView::find(std::string_view key) const {
    const Iterator last = end();
    if (!is_object()) return last;
    for (Iterator it = begin(); it != last; ++it)
        if (it.key() == key) return it;
    return last;
}

inline bool JsonView::contains(std::string_view key) const { return find(key) != end(); }

template <class T>
T JsonView::get() const {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, bool>) {
        return is_boolean() && node->boolean;
    } else if constexpr (std::is_integral_v<U> || std::is_floating_point_v<U>) {
        switch (node->type) {
            case JsonType::Int: return static_cast<U>(node->integer);
            case JsonType::UInt: return static_cast<U>(node->unsignedInteger);
            case JsonType::Float: return static_cast<U>(node->number);
            default: return U{};
        }
    } else if constexpr (std::is_same_v<U, std::string_view> || std::is_same_v<U, std::string>) {
        if (!is_string()) return U{};
        return U(node->text, node->length);
    } else {
        static_assert(sizeof(U) == 0, "JsonView::get takes bool, numbers and texts");
    }
}

// What parsing a text gave: the document, or why there is none.
class JsonDocument {
public:
    JsonDocument();
    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;
    ~JsonDocument();

    // Parses `text`. Invalid UTF-8 is replaced by U+FFFD first (as JsonWriter writes it); a text
    // that is empty, null, not JSON or (for ParseObject) not an object gives the status and a
    // description, and leaves `out` as it was.
    static JsonReadResult Parse(std::string_view text, JsonDocument& out);
    static JsonReadResult ParseObject(std::string_view text, JsonDocument& out);

    // The top-level value (null for a default-constructed document).
    JsonView Root() const;

private:
    std::vector<JsonNode> nodes;
    std::unique_ptr<char[]> texts;  // every string's bytes; nodes point into it
};

}  // namespace engine
