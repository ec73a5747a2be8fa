#pragma once
// The state of one pointer (the mouse, or one finger) as the event system tracks it, handed to
// every event handler.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/CameraView.h"
#include "engine/ui/RaycastResult.h"

#include <vector>

namespace engine {

class PointerEventData {
public:
    static constexpr int MOUSE_POINTER_ID = -1;

    int pointerId = MOUSE_POINTER_ID;  // the finger id, or MOUSE_POINTER_ID
    Vector2 position;                  // pixels
    Vector2 delta;                     // since the previous frame
    Vector2 pressPosition;
    float clickTime = 0;               // unscaled time of the last press
    int clickCount = 0;                // presses on the same object less than 0.3 s apart

    RaycastResult pointerCurrentRaycast;  // what is under the pointer now
    RaycastResult pointerPressRaycast;    // what was under it when pressed

    Ref<GameObject> pointerEnter;     // the object the pointer is over (entered)
    std::vector<Ref<GameObject>> hovered;  // it and the ancestors that were told of the enter
    Ref<GameObject> pointerPress;     // the object that took the press (down or click handler)
    Ref<GameObject> rawPointerPress;  // the object hit by the press
    Ref<GameObject> lastPress;
    Ref<GameObject> pointerDrag;      // the object that takes drags of this press

    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;     // a potential-drag handler may clear it

    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0; }
    // The camera of the press or of the current hit; null for overlay canvases.
    const CameraView* PressEventCamera() const {
        return pointerPressRaycast.camera ? &*pointerPressRaycast.camera : nullptr;
    }
    const CameraView* EnterEventCamera() const {
        return pointerCurrentRaycast.camera ? &*pointerCurrentRaycast.camera : nullptr;
    }
};

}  // namespace engine
