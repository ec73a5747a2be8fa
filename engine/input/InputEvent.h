#pragma once
// One thing a device reported: what an input source hands to Input once per frame, in order.

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

#include <cstdint>

namespace engine {

enum class InputEventType {
    KeyDown = 0,
    KeyUp = 1,
    MouseMove = 2,
    MouseButtonDown = 3,
    MouseButtonUp = 4,
    MouseWheel = 5,
    TouchDown = 6,
    TouchMove = 7,
    TouchUp = 8,
    TouchCancel = 9,
};

struct InputEvent {
    InputEventType type = InputEventType::KeyDown;
    KeyCode key = KeyCode::None;  // key events
    int button = 0;               // mouse buttons: 0 left, 1 right, 2 middle
    std::int64_t touchId = 0;     // touch events: the device's id of the contact
    Vector2 position;             // pixels, origin at the bottom left (mouse and touch events)
    Vector2 scroll;               // wheel events: notches (y forward positive)
    // A mouse event the system made up from a touch. Input drops these, so that a touch is not
    // seen twice (once as a touch and once as the mouse acting as a finger).
    bool fromTouch = false;

    static InputEvent KeyDown(KeyCode k) { return {InputEventType::KeyDown, k, 0, 0, {}, {}, false}; }
    static InputEvent KeyUp(KeyCode k) { return {InputEventType::KeyUp, k, 0, 0, {}, {}, false}; }
    static InputEvent MouseMove(Vector2 p) { return {InputEventType::MouseMove, KeyCode::None, 0, 0, p, {}, false}; }
    static InputEvent MouseDown(Vector2 p, int b = 0) {
        return {InputEventType::MouseButtonDown, KeyCode::None, b, 0, p, {}, false};
    }
    static InputEvent MouseUp(Vector2 p, int b = 0) {
        return {InputEventType::MouseButtonUp, KeyCode::None, b, 0, p, {}, false};
    }
    static InputEvent Wheel(float notches) {
        return {InputEventType::MouseWheel, KeyCode::None, 0, 0, {}, {0, notches}, false};
    }
    static InputEvent TouchDown(std::int64_t id, Vector2 p) {
        return {InputEventType::TouchDown, KeyCode::None, 0, id, p, {}, false};
    }
    static InputEvent TouchMove(std::int64_t id, Vector2 p) {
        return {InputEventType::TouchMove, KeyCode::None, 0, id, p, {}, false};
    }
    static InputEvent TouchUp(std::int64_t id, Vector2 p) {
        return {InputEventType::TouchUp, KeyCode::None, 0, id, p, {}, false};
    }
    static InputEvent TouchCancel(std::int64_t id, Vector2 p) {
        return {InputEventType::TouchCancel, KeyCode::None, 0, id, p, {}, false};
    }
};

}  // namespace engine
