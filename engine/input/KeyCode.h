#pragma once
// Keys of the keyboard the game and its tools read. The values follow the usual key-symbol
// numbering (letters as lower-case ASCII); all are below KEY_CODE_LIMIT.

#include <string_view>

namespace engine {

enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    RightShift = 303,
    LeftShift = 304,
    RightControl = 305,
    LeftControl = 306,
    RightAlt = 307,
    LeftAlt = 308,
};

inline constexpr int KEY_CODE_LIMIT = 512;

// "A", "Alpha1", "LeftShift", "UpArrow", "Escape", ...; "" for a value that names no key.
std::string_view KeyCodeName(KeyCode key);
// The key of a name as KeyCodeName writes it (letters in either case). False when unknown.
bool ParseKeyCode(std::string_view name, KeyCode& key);

}  // namespace engine
