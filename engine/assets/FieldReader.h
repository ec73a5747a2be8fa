#pragma once
// Reads a record's declared fields from a document and reports every field it cannot take: a
// value of the wrong JSON type (or one that does not fit the field) is logged through the
// document context with the document's name and the field's path ("Spinner.speed",
// "Spawner.waves[2].count") and the field keeps its default; unknown keys are logged as
// warnings. Records and lists are walked field by field and element by element, so one bad value
// costs only itself. Every other kind, and any kind given through JsonCodecHook, is read by its
// JsonCodec (a codec may name what it expects by a static Expected()). Accessor fields are read over a copy and set only when taken.

#include "engine/assets/AudioClipCodec.h"
#include "engine/assets/CurveCodecs.h"
#include "engine/assets/DocumentContext.h"
#include "engine/assets/RefCodec.h"
#include "engine/io/JsonCodec.h"

#include <fmt/format.h>

#include <charconv>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine::detail {

using engine::IsVector;

template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {};

// What the document should hold for a field of type T, for messages.
template <class T>
std::string_view ExpectedKind() {
    if constexpr (requires { JsonCodec<T>::Expected(); })
        return JsonCodec<T>::Expected();
    else if constexpr (std::is_same_v<T, bool>)
        return "true or false";
    else if constexpr (std::is_enum_v<T>)
        return "a whole number (an enumeration value) that fits";
    else if constexpr (std::is_integral_v<T>)
        return "a whole number that fits";
    else if constexpr (std::is_floating_point_v<T>)
        return "a finite number that fits";
    else if constexpr (std::is_same_v<T, std::string>)
        return "a text";
    else if constexpr (IsVector<T>::value)
        return "a list";
    else if constexpr (IsRef<T>::value)
        return "a reference ({\"id\": n}, {\"address\": \"...\"} or null)";
    else if constexpr (std::is_same_v<T, AnimationCurve>)
        return "a curve ({\"keys\": [...]})";
    else if constexpr (std::is_same_v<T, Gradient>)
        return "a gradient ({\"colorKeys\": [...], \"alphaKeys\": [...]})";
    else
        return "an object";
}

// Reads one value; false (logged) when the value was not taken and keeps what it was.
// `in` is a parsed value: a JsonView (documents) or nlohmann::json (manifest settings).
template <class T, class J>
bool ReadChecked(const J& in, T& value, DocumentContext& context);

// Reads the fields of a record from a JSON object (which the caller has checked).
template <HasFields T, class J>
void ReadFieldsChecked(const J& in, T& record, DocumentContext& context) {
    const std::size_t mark = context.where.size();
    std::size_t present = 0;  // keys of the object that name a field
    ForEachField<T>([&](const auto& field) {
        using Member = typename std::decay_t<decltype(field)>::MemberType;
        const auto it = in.find(field.name);
        if (it == in.end()) return;
        ++present;
        if (it->is_null()) return;
        if (mark > 0 && context.where.back() != ' ') context.where += '.';
        context.where += field.name;
        if constexpr (IsMemberField<std::decay_t<decltype(field)>>) {
            ReadChecked<Member>(*it, field.Of(record), context);
        } else {
            // An accessor field: read over its current value; the setter runs only when the value
            // was taken, so a wrongly typed one leaves the component as it was.
            Member value = field.Get(record);
            if (ReadChecked<Member>(*it, value, context)) field.Set(record, std::move(value));
        }
        context.where.resize(mark);
    });
    if (present == in.size()) return;  // every key is a field: none to warn about
    for (auto it = in.begin(); it != in.end(); ++it) {
        bool known = false;
        ForEachField<T>([&](const auto& field) { known = known || field.name == it.key(); });
        if (!known) context.Warning(fmt::format("unknown field '{0}' is ignored", it.key()));
    }
}

template <class T, class J>
bool ReadChecked(const J& in, T& value, DocumentContext& context) {
    if constexpr (IsVector<T>::value && !HookedJson<T>) {
        using Element = typename T::value_type;
        if (!in.is_array()) {
            context.Error(fmt::format("expected {0}; the field keeps its default", ExpectedKind<T>()));
            return false;
        }
        T result;
        result.reserve(in.size());
        const std::size_t mark = context.where.size();
        std::size_t i = 0;
        for (const auto& item : in) {
            Element element{};
            if (!item.is_null()) {
                char digits[24];
                context.where += '[';
                context.where.append(digits, std::to_chars(digits, digits + sizeof digits, i).ptr);
                context.where += ']';
                ReadChecked<Element>(item, element, context);
                context.where.resize(mark);
            }
            result.push_back(std::move(element));
            ++i;
        }
        value = std::move(result);
        return true;
    } else if constexpr (HasFields<T> && !HookedJson<T>) {
        if (!in.is_object()) {
            context.Error(fmt::format("expected {0}; the field keeps its default", ExpectedKind<T>()));
            return false;
        }
        ReadFieldsChecked<T>(in, value, context);
        return true;
    } else {
        if (JsonCodec<T>::Read(in, value, &context)) return true;
        context.Error(fmt::format("expected {0}, found {1}; the field keeps its default", ExpectedKind<T>(), in.dump()));
        return false;
    }
}

}  // namespace engine::detail
