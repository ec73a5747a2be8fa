#pragma once
// The kinds of rideable bodies (saved and authored as integers).

#include <cstdint>

enum class MountableType : std::int32_t { Raft = 1 };
