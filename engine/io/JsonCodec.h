#pragma once
// How each kind of field is written to and read from JSON. Reading is lenient: Read returns
// false and leaves the value untouched when the JSON value has the wrong type or does not fit.
//
// Kinds and their rules:
// - bool: true/false only.
// - integers (any width but the character types; enums through their underlying type): written
//   exactly. Read from a JSON integer that fits the type, or from a JSON number with no
//   fractional part that fits
//   (3.0 reads as 3). A fractional number (2.5), one out of range, or any other type keeps the
//   default: values are never truncated or wrapped.
// - float, double: written as JsonWriter does (shortest exact text, no NaN/Infinity tokens).
//   Read from any JSON number; a number beyond the type's finite range keeps the default. Text
//   written by JsonWriter reads back bit for bit; other texts go through a double on the way.
// - std::string: JSON strings only; invalid UTF-8 is replaced when written.
// - std::vector<T>: a JSON array replaces the whole list; each element starts as T{} and is
//   read leniently (a null or wrongly typed element stays T{}).
// - std::map / std::unordered_map with string or integer keys: a JSON object (integer keys as
//   their decimal text); replaces the whole map; entries whose key does not parse are skipped.
//   An unordered map is written in its iteration order.
// - Vector2/3/4 as {"x","y"[,"z"[,"w"]]}, Quaternion as {"x","y","z","w"}, Color as
//   {"r","g","b","a"}: they are records of floats, so a missing component keeps its default.
// - records (types with a field list, see RecordField.h): a JSON object with the fields in
//   declaration order, every field written. Read in place: a present key replaces its field, a
//   missing or null key keeps the field as it is, unknown keys are ignored. An accessor field is
//   read over a copy of its value and set (through its setter) only when the read succeeded.
// The engine's own kinds are specialisations of JsonCodec<T>. Code outside the engine adds kinds
// through the hook JsonCodecHook<T>, specialised by its qualified name from its own namespace:
//     template <class T>
//     struct engine::JsonCodecHook<std::optional<T>> {
//         static void Write(JsonWriter& out, const std::optional<T>& value);
//         template <class J>
//         static bool Read(const J& in, std::optional<T>& value, JsonContext* context);
//     };
// JsonCodec<T> then takes the hook's Write and Read (a hook stands before a kind the engine
// has for the same type, such as a list of some element).
// Read takes the parsed value as either nlohmann::json (saves, settings) or JsonView (documents,
// see JsonView.h), so it uses only what both answer: the is_...() tests, find(), begin()/end()
// with key(), size(), get<T>() for bool, std::int64_t, std::uint64_t, double and std::string_view.
// Kinds that need state of the document being read or written (references between objects of one
// document, for example) reach it through the context.

#include "engine/io/JsonWriter.h"
#include "engine/io/RecordField.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

// The library's declarations suffice here; what parses or builds nlohmann::json values includes
// the whole library (JsonRecord.h), so headers that only declare fields stay light.
#include <nlohmann/json_fwd.hpp>

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

using Json = nlohmann::json;

// Base of the state that a document reader or writer hands through to its fields' codecs.
class JsonContext {
public:
    virtual ~JsonContext() = default;
};

template <class T>
struct JsonCodec;

// Traits the codecs and their users share.
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// The hook for kinds added outside the engine (see above); the primary template marks a type
// that has none.
template <class T>
struct JsonCodecHook {
    static constexpr bool NOT_HOOKED = true;
};

template <class T>
concept HookedJson = !requires { JsonCodecHook<T>::NOT_HOOKED; };

template <HookedJson T>
struct JsonCodec<T> : JsonCodecHook<T> {};

template <>
struct ExternalFields<Vector2> {
    static constexpr auto Fields() { return FieldList(Field("x", &Vector2::x), Field("y", &Vector2::y)); }
};

template <>
struct ExternalFields<Vector3> {
    static constexpr auto Fields() {
        return FieldList(Field("x", &Vector3::x), Field("y", &Vector3::y), Field("z", &Vector3::z));
    }
};

template <>
struct ExternalFields<Vector4> {
    static constexpr auto Fields() {
        return FieldList(Field("x", &Vector4::x), Field("y", &Vector4::y), Field("z", &Vector4::z), Field("w", &Vector4::w));
    }
};

template <>
struct ExternalFields<Quaternion> {
    static constexpr auto Fields() {
        return FieldList(Field("x", &Quaternion::x), Field("y", &Quaternion::y), Field("z", &Quaternion::z),
                         Field("w", &Quaternion::w));
    }
};

template <>
struct ExternalFields<Color> {
    static constexpr auto Fields() {
        return FieldList(Field("r", &Color::r), Field("g", &Color::g), Field("b", &Color::b), Field("a", &Color::a));
    }
};

template <class T>
concept JsonCodable = requires(JsonWriter& writer, const T& value, const Json& json, T& out, JsonContext* context) {
    JsonCodec<T>::Write(writer, value);
    { JsonCodec<T>::Read(json, out, context) } -> std::same_as<bool>;
};

namespace json_detail {

template <class T, class J>
bool ReadInteger(const J& in, T& value) {
    if (in.is_number_unsigned()) {
        const auto u = in.template get<std::uint64_t>();
        if (!std::in_range<T>(u)) return false;
        value = static_cast<T>(u);
        return true;
    }
    if (in.is_number_integer()) {
        const auto i = in.template get<std::int64_t>();
        if (!std::in_range<T>(i)) return false;
        value = static_cast<T>(i);
        return true;
    }
    if (!in.is_number_float()) return false;
    const double x = in.template get<double>();
    if (!std::isfinite(x) || std::trunc(x) != x) return false;
    if (x >= -9223372036854775808.0 && x < 9223372036854775808.0) {
        const auto whole = static_cast<std::int64_t>(x);
        if (!std::in_range<T>(whole)) return false;
        value = static_cast<T>(whole);
        return true;
    }
    if (x >= 0 && x < 18446744073709551616.0) {
        const auto whole = static_cast<std::uint64_t>(x);
        if (!std::in_range<T>(whole)) return false;
        value = static_cast<T>(whole);
        return true;
    }
    return false;
}

template <class T, class J>
bool ReadFloating(const J& in, T& value) {
    // Integers convert directly (one rounding), not through a double.
    if (in.is_number_unsigned()) {
        value = static_cast<T>(in.template get<std::uint64_t>());
        return true;
    }
    if (in.is_number_integer()) {
        value = static_cast<T>(in.template get<std::int64_t>());
        return true;
    }
    if (!in.is_number_float()) return false;
    const double x = in.template get<double>();
    if constexpr (std::is_same_v<T, float>) {
        // The shortest text of the largest float reads back as a double just above it;
        // everything below the midpoint to 2^128 still rounds to a finite float.
        if (!(std::abs(x) < 0x1.ffffffp127)) return false;
    } else {
        if (!(std::abs(x) <= std::numeric_limits<T>::max())) return false;
    }
    value = static_cast<T>(x);
    return true;
}

template <class K>
concept MapKey = std::same_as<K, std::string> || (std::integral<K> && !std::same_as<K, bool>);

template <MapKey K>
std::string KeyText(const K& key) {
    if constexpr (std::same_as<K, std::string>) {
        return key;
    } else {
        char buffer[24];
        return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, key).ptr);
    }
}

template <MapKey K>
bool ParseKey(std::string_view text, K& key) {
    if constexpr (std::same_as<K, std::string>) {
        key = text;
        return true;
    } else {
        const char* end = text.data() + text.size();
        const auto [ptr, error] = std::from_chars(text.data(), end, key);
        return error == std::errc() && ptr == end;
    }
}

template <class Map>
void WriteMap(JsonWriter& out, const Map& map) {
    out.BeginObject();
    for (const auto& [key, value] : map) {
        out.Key(KeyText(key));
        JsonCodec<typename Map::mapped_type>::Write(out, value);
    }
    out.EndObject();
}

template <class Map, class J>
bool ReadMap(const J& in, Map& map, JsonContext* context) {
    if (!in.is_object()) return false;
    Map result;
    for (auto it = in.begin(); it != in.end(); ++it) {
        typename Map::key_type key{};
        if (!ParseKey(std::string_view(it.key()), key)) continue;
        typename Map::mapped_type value{};
        if (!it->is_null()) JsonCodec<typename Map::mapped_type>::Read(*it, value, context);
        result.insert_or_assign(std::move(key), std::move(value));
    }
    map = std::move(result);
    return true;
}

}  // namespace json_detail

template <>
struct JsonCodec<bool> {
    static void Write(JsonWriter& out, bool value) { out.Bool(value); }
    template <class J>
    static bool Read(const J& in, bool& value, JsonContext*) {
        if (!in.is_boolean()) return false;
        value = in.template get<bool>();
        return true;
    }
};

template <class T>
    requires(std::integral<T> && !std::same_as<T, bool> && !HookedJson<T>)
struct JsonCodec<T> {
    static void Write(JsonWriter& out, T value) {
        if constexpr (std::is_signed_v<T>)
            out.Int(static_cast<std::int64_t>(value));
        else
            out.UInt(static_cast<std::uint64_t>(value));
    }
    template <class J>
    static bool Read(const J& in, T& value, JsonContext*) { return json_detail::ReadInteger(in, value); }
};

template <>
struct JsonCodec<float> {
    static void Write(JsonWriter& out, float value) { out.Float(value); }
    template <class J>
    static bool Read(const J& in, float& value, JsonContext*) { return json_detail::ReadFloating(in, value); }
};

template <>
struct JsonCodec<double> {
    static void Write(JsonWriter& out, double value) { out.Double(value); }
    template <class J>
    static bool Read(const J& in, double& value, JsonContext*) { return json_detail::ReadFloating(in, value); }
};

template <class T>
    requires(std::is_enum_v<T> && !HookedJson<T>)
struct JsonCodec<T> {
    using Underlying = std::underlying_type_t<T>;
    static void Write(JsonWriter& out, T value) { JsonCodec<Underlying>::Write(out, static_cast<Underlying>(value)); }
    template <class J>
    static bool Read(const J& in, T& value, JsonContext*) {
        Underlying raw{};
        if (!json_detail::ReadInteger(in, raw)) return false;
        value = static_cast<T>(raw);
        return true;
    }
};

template <>
struct JsonCodec<std::string> {
    static void Write(JsonWriter& out, const std::string& value) { out.String(value); }
    template <class J>
    static bool Read(const J& in, std::string& value, JsonContext*) {
        if (!in.is_string()) return false;
        value = in.template get<std::string_view>();
        return true;
    }
};

template <class T, class Allocator>
    requires(!HookedJson<std::vector<T, Allocator>>)
struct JsonCodec<std::vector<T, Allocator>> {
    static void Write(JsonWriter& out, const std::vector<T, Allocator>& list) {
        out.BeginArray();
        for (const auto& item : list) JsonCodec<T>::Write(out, item);
        out.EndArray();
    }
    template <class J>
    static bool Read(const J& in, std::vector<T, Allocator>& list, JsonContext* context) {
        if (!in.is_array()) return false;
        std::vector<T, Allocator> result;
        result.reserve(in.size());
        for (const auto& element : in) {
            T item{};
            if (!element.is_null()) JsonCodec<T>::Read(element, item, context);
            result.push_back(std::move(item));
        }
        list = std::move(result);
        return true;
    }
};

template <json_detail::MapKey K, class V, class Compare, class Allocator>
    requires(!HookedJson<std::map<K, V, Compare, Allocator>>)
struct JsonCodec<std::map<K, V, Compare, Allocator>> {
    using Map = std::map<K, V, Compare, Allocator>;
    static void Write(JsonWriter& out, const Map& map) { json_detail::WriteMap(out, map); }
    template <class J>
    static bool Read(const J& in, Map& map, JsonContext* context) { return json_detail::ReadMap(in, map, context); }
};

template <json_detail::MapKey K, class V, class Hash, class Equal, class Allocator>
    requires(!HookedJson<std::unordered_map<K, V, Hash, Equal, Allocator>>)
struct JsonCodec<std::unordered_map<K, V, Hash, Equal, Allocator>> {
    using Map = std::unordered_map<K, V, Hash, Equal, Allocator>;
    static void Write(JsonWriter& out, const Map& map) { json_detail::WriteMap(out, map); }
    template <class J>
    static bool Read(const J& in, Map& map, JsonContext* context) { return json_detail::ReadMap(in, map, context); }
};

// Writes the record's fields as members of the object being written, without the braces, so that a
// document can put keys of its own (a type name, an id) beside them.
template <HasFields T>
void WriteFields(JsonWriter& out, const T& record) {
    ForEachField<T>([&](const auto& field) {
        using Member = typename std::decay_t<decltype(field)>::MemberType;
        out.Key(field.name);
        JsonCodec<Member>::Write(out, field.Get(record));
    });
}

template <HasFields T>
    requires(!HookedJson<T>)
struct JsonCodec<T> {
    static void Write(JsonWriter& out, const T& record) {
        out.BeginObject();
        WriteFields(out, record);
        out.EndObject();
    }
    template <class J>
    static bool Read(const J& in, T& record, JsonContext* context) {
        if (!in.is_object()) return false;
        ForEachField<T>([&](const auto& field) {
            using Member = typename std::decay_t<decltype(field)>::MemberType;
            const auto it = in.find(field.name);
            if (it == in.end() || it->is_null()) return;
            if constexpr (IsMemberField<std::decay_t<decltype(field)>>) {
                JsonCodec<Member>::Read(*it, field.Of(record), context);
            } else {
                // An accessor field: read over its current value, set only what was taken.
                Member value = field.Get(record);
                if (JsonCodec<Member>::Read(*it, value, context)) field.Set(record, std::move(value));
            }
        });
        return true;
    }
};

}  // namespace engine
