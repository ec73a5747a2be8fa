#pragma once
// Reading JSON that comes from outside the game (the remote settings and their tuning documents).
// - Parse: a text whose top level must be an object, into a document tree. A member name repeated
//   within one object keeps its first value, with a warning; invalid UTF-8 is replaced first.
// - Both readers refuse a text nested deeper than MAX_DEPTH arrays and objects, and one with
//   anything but white space after its value (a NUL byte included): the text is not JSON.
// - Warnings of one kind are reported in one line per text, with their number and the first.
// - ReadRecord: a text straight into a record (types with a field list), with the same rules and
//   warnings for members the record lacks and values of the wrong kind; no tree is built.
// - std::optional<T> fields: a present, non-null member gives a value; otherwise none.

#include "engine/core/Debug.h"
#include "engine/io/JsonRecord.h"
#include "engine/platform/RemoteSettingsStore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

template <class T>
struct engine::JsonCodecHook<std::optional<T>> {
    static void Write(JsonWriter& out, const std::optional<T>& value) {
        if (value)
            JsonCodec<T>::Write(out, *value);
        else
            out.Null();
    }
    template <class J>
    static bool Read(const J& in, std::optional<T>& value, JsonContext* context) {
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

namespace RemoteJson {

using engine::Json;

// The deepest nesting of arrays and objects read; the same bound as the publisher SDK's store.
inline constexpr int MAX_DEPTH = engine::RemoteSettingsStore::MAX_DEPTH;

// Warnings of one kind about one text, reported together: a single one as `one` ("{0}" the
// source, "{1}" the example), several as `many` (also "{2}" the number).
class WarningTally {
public:
    // Counts one; `example` (called for the first only) describes it.
    template <class Describe>
    void Add(Describe&& example) {
        if (count++ == 0) first = example();
    }
    std::size_t Count() const { return count; }

    void Report(std::string_view source, std::string_view one, std::string_view many) const {
        if (count == 1) engine::Debug::LogWarningFormat(one, source, first);
        if (count > 1) engine::Debug::LogWarningFormat(many, source, first, count);
    }

private:
    std::size_t count = 0;
    std::string first;
};

enum class ParseStatus { Ok, Empty, NotJson, NotObject };

struct ParseResult {
    ParseStatus status = ParseStatus::Ok;
    std::string error;  // a description when status is not Ok

    explicit operator bool() const { return status == ParseStatus::Ok; }
};

// Parses the text into `out` (untouched unless Ok). Repeated member names are logged as warnings
// naming `source`; the parse failure itself is left to the caller to report.
ParseResult Parse(std::string_view text, Json& out, std::string_view source);

using engine::IsOptional;
using engine::IsVector;

namespace detail {

struct Ops;

// A value being read and how to read it.
struct Slot {
    void* target = nullptr;  // null: the value is skipped
    const Ops* ops = nullptr;
};

// How the reader fills one kind of value (made once per type by OpsOf).
struct Ops {
    enum class Kind { Scalar, Record, List, Optional };
    Kind kind = Kind::Scalar;
    // Scalar: reads a value that is not an object or array; false when it does not fit.
    bool (*read)(void* target, const Json& value) = nullptr;
    // Record: the index of the field with the name (and its slot in `out`), or -1.
    int (*field)(void* target, std::string_view name, Slot& out) = nullptr;
    // List: empties it; appends a default element and gives its slot.
    void (*clear)(void* target) = nullptr;
    Slot (*append)(void* target) = nullptr;
    // Optional: makes the value a default one and gives its slot; empties it.
    Slot (*emplace)(void* target) = nullptr;
    void (*reset)(void* target) = nullptr;
};

template <class T>
const Ops& OpsOf();

template <class T>
Ops MakeOps() {
    Ops ops;
    if constexpr (engine::HasFields<T>) {
        static_assert(std::tuple_size_v<decltype(engine::FieldsOf<T>())> <= 64, "at most 64 fields");
        ops.kind = Ops::Kind::Record;
        ops.field = [](void* target, std::string_view name, Slot& out) {
            int index = -1;
            int i = 0;
            engine::ForEachField<T>([&](const auto& field) {
                using Member = typename std::decay_t<decltype(field)>::MemberType;
                if (index < 0 && field.name == name) {
                    index = i;
                    out = Slot{&field.Of(*static_cast<T*>(target)), &OpsOf<Member>()};
                }
                ++i;
            });
            return index;
        };
    } else if constexpr (IsVector<T>::value) {
        using Element = typename T::value_type;
        static_assert(!std::is_same_v<Element, bool>, "no lists of bools");
        ops.kind = Ops::Kind::List;
        ops.clear = [](void* target) { static_cast<T*>(target)->clear(); };
        ops.append = [](void* target) {
            T& list = *static_cast<T*>(target);
            list.emplace_back();
            return Slot{&list.back(), &OpsOf<Element>()};
        };
    } else if constexpr (IsOptional<T>::value) {
        using Value = typename T::value_type;
        ops.kind = Ops::Kind::Optional;
        ops.emplace = [](void* target) {
            T& optional = *static_cast<T*>(target);
            optional.emplace();
            return Slot{&*optional, &OpsOf<Value>()};
        };
        ops.reset = [](void* target) { static_cast<T*>(target)->reset(); };
    } else {
        ops.kind = Ops::Kind::Scalar;
        ops.read = [](void* target, const Json& value) {
            return engine::JsonCodec<T>::Read(value, *static_cast<T*>(target), nullptr);
        };
    }
    return ops;
}

template <class T>
const Ops& OpsOf() {
    static const Ops ops = MakeOps<T>();
    return ops;
}

struct RecordRead {
    ParseStatus status = ParseStatus::Ok;
    std::string error;
    std::uint64_t rootFieldsWithArray = 0;  // bit i: field i of the root record was given an array
};

RecordRead ReadInto(std::string_view text, Slot root, std::string_view source);

}  // namespace detail

struct RecordReadResult {
    ParseStatus status = ParseStatus::Ok;
    std::string error;                      // a description when status is not Ok
    std::uint64_t rootFieldsWithArray = 0;  // bit i: field i of the record was given an array

    explicit operator bool() const { return status == ParseStatus::Ok; }
};

// Reads a JSON text whose top level must be an object straight into the record, as the engine's
// JSON records read (a present key replaces its field, missing and null keys keep it, a list is
// replaced whole, a null or ill-typed list element stays a default one), and with these checks,
// each logged as a warning naming `source` and the value's path: a member name repeated within one
// object keeps its first value; a member the record lacks is skipped; a value of the wrong kind is
// not used. When the result is not Ok the record may hold part of the text: discard it.
template <engine::HasFields T>
RecordReadResult ReadRecord(std::string_view text, T& record, std::string_view source) {
    detail::RecordRead read = detail::ReadInto(text, detail::Slot{&record, &detail::OpsOf<T>()}, source);
    return RecordReadResult{read.status, std::move(read.error), read.rootFieldsWithArray};
}

}  // namespace RemoteJson
