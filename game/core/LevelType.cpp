/*
 * Maps a level type to text with a switch and falls back to its decimal number.
 */
#include "core/LevelType.h"

std::string LevelTypeName(LevelType type) {
    switch (type) {
        case LevelType::Debug:
            return "Debug";
        case LevelType::Manual:
            return "Manual";
        case LevelType::Random:
            return "Random";
    }
    return std::to_string(static_cast<std::int32_t>(type));
}
