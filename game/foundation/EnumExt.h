#pragma once
// Comparing one value against a short list of candidates.

#include <concepts>

namespace EnumExt {

// True when `caller` equals any of the two to seven further values, tested in order and stopping
// at the first match.
template <class T, class... Others>
    requires(sizeof...(Others) >= 2 && sizeof...(Others) <= 7 && (std::equality_comparable_with<T, Others> && ...))
constexpr bool EqualsAny(const T& caller, const Others&... others) {
    return ((caller == others) || ...);
}

}  // namespace EnumExt
