#pragma once
// The tool kinds; a resource names the kind that harvests it. Saved and sent as integers.

#include <cstdint>

enum class ToolType : std::int32_t { None = 0, Axe = 1, Pickaxe = 2, Sword = 3 };

// The number of values of ToolType.
inline constexpr int TOOL_TYPE_COUNT = 4;
