/*
 * Translates key codes to names and back from the same tables, so a name that KeyCodeName writes
 * parses to the same key. Letters and digits are computed from their unbroken runs in the enum;
 * the other keys are found by a linear search.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <string>

namespace engine {
namespace {

struct NamedKey {
    KeyCode key;
    std::string_view name;
};

// A new key outside the letters and digits needs a row here, or it has an empty name and cannot be
// parsed.
constexpr NamedKey NAMED_KEYS[] = {
    {KeyCode::Backspace, "Backspace"},     {KeyCode::Tab, "Tab"},
    {KeyCode::Return, "Return"},           {KeyCode::Escape, "Escape"},
    {KeyCode::Space, "Space"},             {KeyCode::UpArrow, "UpArrow"},
    {KeyCode::DownArrow, "DownArrow"},     {KeyCode::RightArrow, "RightArrow"},
    {KeyCode::LeftArrow, "LeftArrow"},     {KeyCode::RightShift, "RightShift"},
    {KeyCode::LeftShift, "LeftShift"},     {KeyCode::RightControl, "RightControl"},
    {KeyCode::LeftControl, "LeftControl"}, {KeyCode::RightAlt, "RightAlt"},
    {KeyCode::LeftAlt, "LeftAlt"},
};

constexpr std::string_view LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view DIGIT_NAMES[] = {"Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4",
                                            "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9"};

}  // namespace

// KeyCode::C is 99, and 99 - 97 = 2 picks "C". The views point at constants and stay valid.
std::string_view KeyCodeName(KeyCode key) {
    const int v = static_cast<int>(key);
    if (v >= static_cast<int>(KeyCode::A) && v <= static_cast<int>(KeyCode::Z))
        return LETTERS.substr(static_cast<std::size_t>(v - static_cast<int>(KeyCode::A)), 1);
    if (v >= static_cast<int>(KeyCode::Alpha0) && v <= static_cast<int>(KeyCode::Alpha9))
        return DIGIT_NAMES[v - static_cast<int>(KeyCode::Alpha0)];
    for (const NamedKey& k : NAMED_KEYS)
        if (k.key == key) return k.name;
    return {};
}

// The key is assigned only on success.
bool ParseKeyCode(std::string_view name, KeyCode& key) {
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c >= 'A' && c <= 'Z') {
            // 'r' becomes 'R', offset 17, and 97 + 17 = 114 is KeyCode::R.
            key = static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
            return true;
        }
        // A lone digit such as "5" is refused, since that key is named "Alpha5".
        return false;
    }
    for (int d = 0; d < 10; ++d)
        if (name == DIGIT_NAMES[d]) {
            key = static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + d);
            return true;
        }
    for (const NamedKey& k : NAMED_KEYS)
        if (k.name == name) {
            key = k.key;
            return true;
        }
    return false;
}

}  // namespace engine
