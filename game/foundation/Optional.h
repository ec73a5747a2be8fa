#pragma once
// An authored value with a switch: a disabled optional means the setting is absent. A null value
// (null pointer, empty or destroyed handle) is never enabled; a plain value always counts as
// present.

#include "foundation/NullTest.h"

#include <utility>

template <class T>
struct Optional {
    bool enabled = false;
    T value{};

    Optional() = default;
    Optional(T initialValue, bool enabled)
        : enabled(enabled && !NullTest::IsNull(initialValue)), value(std::move(initialValue)) {}

    bool Enabled() const { return enabled; }
    const T& Value() const { return value; }
};
