#pragma once
// One finger on the screen during one frame.

#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;          // small number, unique among the fingers down; reused after release
    Vector2 position;          // pixels, origin at the bottom left of the screen
    Vector2 deltaPosition;     // since the previous frame (zero in the frame it began)
    TouchPhase phase = TouchPhase::Began;
    bool fromMouse = false;    // made by the left mouse button (desktop), not by a touch screen
};

}  // namespace engine
