#pragma once
// Copies a record's declared fields from one object to another (instantiation), and points the
// references among them that lead into the copied hierarchy at the copies.

#include "engine/assets/RefCodec.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <utility>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

// Originals (objects and components of the copied hierarchy) to their copies: a sorted list,
// filled once, then searched.
class ObjectRemap {
public:
    ObjectRemap() = default;
    ObjectRemap(std::initializer_list<std::pair<const Object*, Object*>> pairs) : pairs(pairs) { Seal(); }

    void Reserve(std::size_t count) { pairs.reserve(count); }
    void Add(const Object* original, Object* copy) { pairs.emplace_back(original, copy); }
    // Sorts the list; call after the last Add and before the first Find.
    void Seal() { std::sort(pairs.begin(), pairs.end()); }
    Object* Find(const Object* original) const {
        const auto it = std::lower_bound(pairs.begin(), pairs.end(), original,
                                         [](const auto& pair, const Object* key) { return pair.first < key; });
        return it != pairs.end() && it->first == original ? it->second : nullptr;
    }

private:
    std::vector<std::pair<const Object*, Object*>> pairs;
};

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
        if (Object* copy = remap.Find(original)) value = T(ConvertObject<Target>(copy));
    } else {
        ForEachField<T>([&](const auto& field) {
            if constexpr (IsMemberField<std::decay_t<decltype(field)>>) {
                RemapInPlace(field.Of(value), remap);
            } else if constexpr (ContainsRefs<typename std::decay_t<decltype(field)>::MemberType>()) {
                auto inner = field.Get(value);
                RemapInPlace(inner, remap);
                field.Set(value, std::move(inner));
            }
        });
    }
}

}  // namespace detail

// Assigns every declared field of `source` to `target` (accessor fields through their setters, in
// the order listed), remapping the references.
template <HasFields T>
void CopyFields(const T& source, T& target, const ObjectRemap& remap) {
    ForEachField<T>([&](const auto& field) {
        if constexpr (IsMemberField<std::decay_t<decltype(field)>>) {
            field.Of(target) = field.Of(source);
            detail::RemapInPlace(field.Of(target), remap);
        } else {
            auto value = field.Get(source);
            detail::RemapInPlace(value, remap);
            field.Set(target, std::move(value));
        }
    });
}

}  // namespace engine
