#pragma once
// The ordering used when none is given. Floating-point values are totally ordered: NaN comes
// before every other value and equals itself, and -0 equals +0. Other types use operator<.

#include "foundation/IComparer.h"

#include <cmath>
#include <type_traits>

template <class T>
class DefaultComparer final : public IComparer<T> {
public:
    int Compare(const T& x, const T& y) const override {
        if constexpr (std::is_floating_point_v<T>) {
            if (x < y) return -1;
            if (x > y) return 1;
            if (x == y) return 0;
            if (std::isnan(x)) return std::isnan(y) ? 0 : -1;
            return 1;
        } else {
            if (x < y) return -1;
            if (y < x) return 1;
            return 0;
        }
    }
};
