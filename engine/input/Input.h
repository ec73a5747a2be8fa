#pragma once
// Keyboard, mouse and touch state of the current frame, sampled once at the start of each frame
// (the frame loop's input hook, see Install) from an input source.
//
// Touches: each contact of a touch screen is a Touch with a small finger id, phases began, moved
// or stationary, then ended or cancelled (a touch is listed in the frame it ends, and gone in the
// next). On the desktop the left mouse button acts as a finger as well (SimulateMouseWithTouches,
// on by default): pressing it begins a touch at the mouse position, which follows the mouse and
// ends on release; that touch is marked fromMouse. Mouse events that the system made up from a
// touch are dropped, so one finger is never seen twice.
//
// A press and release within one frame are both seen: the release counts in the next frame, so
// a key, button or touch is down for at least one frame.
//
// Axes: "Horizontal" (left/right arrows, A/D) and "Vertical" (down/up arrows, S/W) from -1 to 1,
// smoothed towards the keys at 3 units per second (back to 0 at 3 per second, snapping to 0 when
// reversed) in real time; their raw values are -1, 0 or 1. "Mouse ScrollWheel" is 0.1 per wheel
// notch this frame. Any other name throws std::invalid_argument.

#include "engine/input/IInputSource.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <string_view>
#include <vector>

namespace engine {

class Input {
public:
    // The source to read from (not owned; null reads nothing). The state is reset.
    static void SetSource(IInputSource* source);
    static IInputSource* Source();

    // Attaches Update to the frame loop's input hook (once; later calls do nothing).
    static void Install();
    // Samples the source: the start of a new input frame.
    static void Update();
    // Forgets everything: no keys held, no touches, axes at 0 (the source stays).
    static void Reset();

    static int TouchCount();
    // Throws std::out_of_range for an index outside [0, TouchCount()).
    static Touch GetTouch(int index);
    static const std::vector<Touch>& Touches();
    static bool SimulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool value);

    static bool MousePresent();
    // Pixels from the bottom left; z is 0.
    static Vector3 MousePosition();
    // Wheel notches this frame.
    static Vector2 MouseScrollDelta();
    // Buttons 0 (left), 1 (right), 2 (middle); other numbers read false.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    static float GetAxis(std::string_view axisName);
    static float GetAxisRaw(std::string_view axisName);
};

}  // namespace engine
