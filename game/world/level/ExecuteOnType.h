#pragma once
// When a component acts by itself: when its object is created, before its first frame, only when
// called, each time it is enabled or disabled, or when it is destroyed.

#include <cstdint>

enum class ExecuteOnType : std::int32_t { Awake = 0, Start = 1, Manual = 2, Enable = 3, Disable = 4, Destroy = 5 };
