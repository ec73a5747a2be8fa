#pragma once
// Copies a record's declared fields from one object to another (instantiation), and points the
// references among them that lead into the copied hierarchy at the copies.

#include "engine/assets/RefCodec.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"

#include <map>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

// Originals (objects and components of the copied hierarchy) to their copies.
using ObjectRemap = std::unordered_map<const Object*, Object*>;

namespace detail {

template <class T>
constexpr bool ContainsRefs();

template <class Tuple, std::size_t... I>
constexpr bool AnyFieldContainsRefs(std::index_sequence<I...>) {
    return (ContainsRefs<typename std::tuple_element_t<I, Tuple>::MemberType>() || ...);
}

// Whether a field kind can hold a reference (so that copies must be remapped).
template <class T>
constexpr bool ContainsRefs() {
    if constexpr (requires { typename T::value_type; typename T::allocator_type; requires !std::is_same_v<T, std::string>; }) {
        if constexpr (requires { typename T::mapped_type; })
            return ContainsRefs<typename T::mapped_type>();
        else
            return ContainsRefs<typename T::value_type>();
    } else if constexpr (requires(T t) { t.Get(); t.Reset(); t.Alive(); }) {
        return true;
    } else if constexpr (HasFields<T>) {
        using Tuple = decltype(FieldsOf<T>());
        return AnyFieldContainsRefs<Tuple>(std::make_index_sequence<std::tuple_size_v<Tuple>>());
    } else {
        return false;
    }
}

template <class T>
void RemapInPlace(T& value, const ObjectRemap& remap) {
    if constexpr (!ContainsRefs<T>()) {
        (void)value;
        (void)remap;
    } else if constexpr (requires { typename T::mapped_type; }) {
        for (auto& entry : value) RemapInPlace(entry.second, remap);
    } else if constexpr (requires { typename T::value_type; typename T::allocator_type; }) {
        for (auto& element : value) RemapInPlace(element, remap);
    } else if constexpr (requires(T t) { t.Get(); t.Reset(); t.Alive(); }) {
        using Target = std::remove_pointer_t<decltype(value.Get())>;
        const Object* original = AsObject<Target>(value.Get());
        if (!original) return;
        const auto it = remap.find(original);
        if (it != remap.end()) value = T(ConvertObject<Target>(it->second));
    } else {
        ForEachField<T>([&](const auto& field) { RemapInPlace(field.Of(value), remap); });
    }
}

}  // namespace detail

// Assigns every declared field of `source` to `target`, then remaps the references.
template <HasFields T>
void CopyFields(const T& source, T& target, const ObjectRemap& remap) {
    ForEachField<T>([&](const auto& field) {
        field.Of(target) = field.Of(source);
        detail::RemapInPlace(field.Of(target), remap);
    });
}

}  // namespace engine
