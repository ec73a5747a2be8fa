#pragma once
// Reading JSON that comes from outside the game (the remote settings and their tuning documents).
// - Parse: a text whose top level must be an object. A member name repeated within one object
//   keeps its first value, with a warning; invalid UTF-8 is replaced before parsing.
// - CheckedReader: reads a parsed value into a record (types with a field list) like the engine's
//   JSON records do, and also logs every member the record lacks (skipped) and every value of the
//   wrong type (the field keeps its value). Null members count as missing.
// - std::optional<T> fields: a present, non-null member gives a value; otherwise none.

#include "engine/core/Debug.h"
#include "engine/io/JsonRecord.h"

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <class T>
struct JsonCodec<std::optional<T>> {
    static void Write(JsonWriter& out, const std::optional<T>& value) {
        if (value)
            JsonCodec<T>::Write(out, *value);
        else
            out.Null();
    }
    static bool Read(const Json& in, std::optional<T>& value, JsonContext* context) {
        if (in.is_null()) {
            value.reset();
            return true;
        }
        T item{};
        if (!JsonCodec<T>::Read(in, item, context)) return false;
        value = std::move(item);
        return true;
    }
};

}  // namespace engine

namespace RemoteJson {

using engine::Json;

enum class ParseStatus { Ok, Empty, NotJson, NotObject };

struct ParseResult {
    ParseStatus status = ParseStatus::Ok;
    std::string error;  // a description when status is not Ok

    explicit operator bool() const { return status == ParseStatus::Ok; }
};

// Parses the text into `out` (untouched unless Ok). Repeated member names are logged as warnings
// naming `source`; the parse failure itself is left to the caller to report.
ParseResult Parse(std::string_view text, Json& out, std::string_view source);

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

class CheckedReader {
public:
    // `source` names the document in warnings, `root` the path of the value read first.
    explicit CheckedReader(std::string_view source, std::string root = {})
        : source(source), path(std::move(root)) {}

    // Reads the value; false (and a warning) when its kind does not fit, which leaves it as it was.
    // Inside a record or a list, the members that do fit are read all the same.
    template <class T>
    bool Read(const Json& in, T& value) {
        if constexpr (engine::HasFields<T>) {
            return ReadRecord(in, value);
        } else if constexpr (IsVector<T>::value) {
            return ReadList(in, value);
        } else if constexpr (IsOptional<T>::value) {
            if (in.is_null()) {
                value.reset();
                return true;
            }
            typename T::value_type item{};
            if (!Read(in, item)) return false;
            value = std::move(item);
            return true;
        } else {
            if (engine::JsonCodec<T>::Read(in, value, nullptr)) return true;
            WrongType();
            return false;
        }
    }

    int Warnings() const { return warnings; }

private:
    template <class T>
    bool ReadRecord(const Json& in, T& record) {
        if (!in.is_object()) {
            WrongType();
            return false;
        }
        for (auto it = in.begin(); it != in.end(); ++it) {
            if (it->is_null()) continue;
            bool known = false;
            engine::ForEachField<T>([&](const auto& field) {
                if (known || field.name != it.key()) return;
                known = true;
                const std::size_t mark = Push(field.name);
                Read(*it, field.Of(record));
                path.resize(mark);
            });
            if (!known) Unknown(it.key());
        }
        return true;
    }

    template <class T, class A>
    bool ReadList(const Json& in, std::vector<T, A>& list) {
        if (!in.is_array()) {
            WrongType();
            return false;
        }
        std::vector<T, A> result;
        result.reserve(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            T item{};
            if (!in[i].is_null()) {
                const std::size_t mark = path.size();
                path += '[';
                path += std::to_string(i);
                path += ']';
                Read(in[i], item);
                path.resize(mark);
            }
            result.push_back(std::move(item));
        }
        list = std::move(result);
        return true;
    }

    std::size_t Push(std::string_view name) {
        const std::size_t mark = path.size();
        if (!path.empty()) path += '.';
        path += name;
        return mark;
    }

    void WrongType();
    void Unknown(std::string_view key);

    std::string_view source;
    std::string path;
    int warnings = 0;
};

}  // namespace RemoteJson
