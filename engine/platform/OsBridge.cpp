/*
 * Settles one API level from the settings, then uses it to compose a missing description text and
 * to set up the vibrator.
 */
#include "engine/platform/OsBridge.h"

#include <cctype>
#include <charconv>

namespace engine {
namespace {

int LevelFrom(const OsSettings& s) {
    if (s.apiLevel) return *s.apiLevel;
    if (s.operatingSystem) return OsBridge::ApiLevelFromDescription(*s.operatingSystem);
    return OsBridge::DEFAULT_API_LEVEL;
}

}  // namespace

// The level must be initialised first, because the other two members read it; the declaration
// order in the class ensures that. A level of 0 or below overrides hasVibrator.
OsBridge::OsBridge(const OsSettings& s)
    : apiLevel(LevelFrom(s)),
      operatingSystem(s.operatingSystem ? *s.operatingSystem
                                        : "Android OS / API-" + std::to_string(apiLevel) + " (desktop)"),
      vibrator(s.hasVibrator && apiLevel > 0, apiLevel, s.logVibrations) {}

int OsBridge::ApiLevelFromDescription(std::string_view text) {
    const auto dash = text.find('-');
    if (dash == std::string_view::npos) return -1;
    // For "API-33 (TQ3A)" this takes "33 ", which is trimmed to "33".
    std::string_view field = text.substr(dash + 1, 3);
    while (!field.empty() && std::isspace(static_cast<unsigned char>(field.front()))) field.remove_prefix(1);
    while (!field.empty() && std::isspace(static_cast<unsigned char>(field.back()))) field.remove_suffix(1);
    // from_chars accepts a minus sign but no plus.
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    int level = -1;
    auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), level);
    // The number must fill the field: "3x" gives -1 rather than 3.
    if (field.empty() || ec != std::errc() || end != field.data() + field.size()) return -1;
    return level;
}

}  // namespace engine
