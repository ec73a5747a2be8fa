#pragma once
// What counts as null for the generic helpers: a null pointer, an empty handle or function, and an
// engine object handle whose object has been destroyed (it compares equal to nullptr). Plain
// values (numbers, enumerations, records, containers) are never null.

#include <type_traits>

namespace NullTest {

template <class T>
constexpr bool IsNull(const T& value) {
    if constexpr (requires { value == nullptr; }) {
        return value == nullptr;
    } else if constexpr (std::is_class_v<T> && std::is_constructible_v<bool, const T&>) {
        return !static_cast<bool>(value);
    } else {
        return false;
    }
}

}  // namespace NullTest
