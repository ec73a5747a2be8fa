#pragma once
// What reading a record from a parsed JSON value did not take. Reading a record is lenient (a value
// of the wrong type keeps the field's default, a key the record lacks is ignored); this tells the
// loader that something in the file was not taken, so that it keeps a copy of the file before it
// is rewritten. A missing key is fine; a null value, a wrong type, a fraction for an integer or a
// number out of range is a wrong type; a key that names no field, at any depth, is not read. The
// walk follows the record's own fields, so its depth is the record's, whatever the text's.

#include "engine/io/JsonCodec.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <type_traits>
#include <vector>

struct FieldCheck {
    bool wrongType = false;  // a value of a known field could not be read
    bool unreadKey = false;  // a key names no field of its record

    bool AllRead() const { return !wrongType && !unreadKey; }
};

namespace field_type_check_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};

}  // namespace field_type_check_detail

template <class T>
void CheckFields(const engine::Json& value, FieldCheck& check) {
    using namespace field_type_check_detail;
    if (value.is_null()) {
        check.wrongType = true;
    } else if constexpr (IsShared<T>::value) {
        CheckFields<typename T::element_type>(value, check);
    } else if constexpr (IsVector<T>::value) {
        if (!value.is_array()) {
            check.wrongType = true;
            return;
        }
        for (const engine::Json& element : value) CheckFields<typename T::value_type>(element, check);
    } else if constexpr (engine::HasFields<T>) {
        if (!value.is_object()) {
            check.wrongType = true;
            return;
        }
        std::size_t known = 0;
        engine::ForEachField<T>([&](const auto& field) {
            using Member = typename std::decay_t<decltype(field)>::MemberType;
            const auto it = value.find(field.name);
            if (it == value.end()) return;
            ++known;
            CheckFields<Member>(*it, check);
        });
        // Keys are unique in a parsed object: any beyond the fields found name no field.
        if (value.size() > known) check.unreadKey = true;
    } else {
        T probe{};
        if (!engine::JsonCodec<T>::Read(value, probe, nullptr)) check.wrongType = true;
    }
}

template <class T>
FieldCheck CheckFields(const engine::Json& document) {
    FieldCheck check;
    CheckFields<T>(document, check);
    return check;
}
