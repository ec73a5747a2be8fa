#pragma once
// Whether a parsed JSON value gives every field of a record with a usable type. Reading a record
// is lenient (a value of the wrong type keeps the field's default); this tells the loader that
// something in the file was not taken, so that it keeps a copy of the file before it is rewritten.
// A missing key is fine; a null value, a wrong type, a fraction for an integer or a number out of
// range is not.

#include "engine/io/JsonCodec.h"

#include <memory>
#include <type_traits>
#include <vector>

template <class T>
bool FieldTypesMatch(const engine::Json& value) {
    using engine::IsSharedPtr;
    using engine::IsVector;
    if (value.is_null()) return false;
    if constexpr (IsSharedPtr<T>::value) {
        return FieldTypesMatch<typename T::element_type>(value);
    } else if constexpr (IsVector<T>::value) {
        if (!value.is_array()) return false;
        for (const engine::Json& element : value)
            if (!FieldTypesMatch<typename T::value_type>(element)) return false;
        return true;
    } else if constexpr (engine::HasFields<T>) {
        if (!value.is_object()) return false;
        bool match = true;
        engine::ForEachField<T>([&](const auto& field) {
            using Member = typename std::decay_t<decltype(field)>::MemberType;
            const auto it = value.find(field.name);
            if (match && it != value.end()) match = FieldTypesMatch<Member>(*it);
        });
        return match;
    } else {
        T probe{};
        return engine::JsonCodec<T>::Read(value, probe, nullptr);
    }
}
