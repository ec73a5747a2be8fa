#pragma once
// The equality (and matching hash) used when none is given: operator== and std::hash, except that
// a floating-point NaN equals NaN, and -0 and +0 hash alike. One object serves as both the hash
// and the equality of an unordered container.

#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <type_traits>

template <class T>
struct DefaultEqualityComparer {
    bool operator()(const T& x, const T& y) const {
        if constexpr (std::is_floating_point_v<T>) {
            return x == y || (std::isnan(x) && std::isnan(y));
        } else {
            return x == y;
        }
    }

    std::size_t operator()(const T& value) const {
        if constexpr (std::is_floating_point_v<T>) {
            if (std::isnan(value)) return std::hash<T>{}(std::numeric_limits<T>::quiet_NaN());
            if (value == 0) return std::hash<T>{}(T(0));
        }
        return std::hash<T>{}(value);
    }
};
