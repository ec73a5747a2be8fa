#pragma once
// Turns the frame's pointers into UI events. Once per frame, right after input is sampled (see
// Install), it rebuilds the canvases, hit-tests the mouse and each touch, and delivers pointer
// enter/exit, down/up, click and begin-drag/drag/end-drag to handlers (EventHandlers.h).
//
// Hit testing: the graphics of overlay canvases first, topmost first (later canvases in drawing
// order, later graphics within one); then the graphics of world-space canvases and the hits of
// physics raycasters, by canvas sortingOrder (physics hits count 0), then distance, then depth.
// A graphic is hit when it is a raycast target, enabled and active, every canvas group above it
// blocks raycasts, the point lies in its rectangle and in every rect mask above it, and it faces
// the viewer.
//
// Pointers: the mouse (id PointerEventData::MOUSE_POINTER_ID) is tracked whenever a mouse is
// present, hovering included; its left button presses. Touches are tracked from press to
// release under their finger ids; the touch that the mouse makes (Touch::fromMouse) is not
// tracked again: it is the mouse pointer.
//
// Press, release and drags follow the usual rules: a press goes to the nearest object (the hit
// one or an ancestor) with a down handler, else with a click handler; a release sends up to it,
// and click when the release is over the same click handler and no drag took over. A drag
// handler found from the hit object gets a potential-drag call on press, begin-drag once the
// pointer has moved `pixelDragThreshold` pixels from the press, drag on every move, and end-drag
// on release; once a drag begins, the press ends (up, no click) when it went to another object.
// Enter and exit go to the hit object and its ancestors up to the one shared with the previous
// hit object.

#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

#include <memory>
#include <vector>

namespace engine {

class EventSystem {
public:
    static EventSystem& Current();
    // Attaches Input's sampling and then this system's processing to the frame loop's input
    // hook (once; later calls do nothing).
    static void Install();

    int pixelDragThreshold = 10;

    // One frame of pointer processing (normally called by the input hook).
    void Process();

    // Everything under a screen point, topmost first (canvases as rebuilt last).
    void RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& results) const;

    // Whether the mouse pointer is over an object of the event system (a UI graphic, or a 3-D
    // object of a physics raycaster).
    bool IsPointerOverGameObject() const;
    // The same for a pointer id: a finger id, or MOUSE_POINTER_ID. The finger id of the touch
    // the mouse makes answers for the mouse pointer.
    bool IsPointerOverGameObject(int pointerId) const;
    // The tracked state of a pointer; null when it is not tracked.
    const PointerEventData* GetPointerData(int pointerId) const;

    // Forgets every pointer without sending events (called from a handler: once the current
    // frame's processing is over).
    void Reset();

private:
    PointerEventData& Pointer(int id, bool& created);
    void RemovePointer(int id);
    void Raycast(PointerEventData& p) const;
    void ProcessMouse();
    void ProcessTouches();
    void ProcessPress(PointerEventData& p, bool pressed, bool released, bool isTouch);
    void ProcessMove(PointerEventData& p);
    void ProcessDrag(PointerEventData& p);
    void HandlePointerExitAndEnter(PointerEventData& p, GameObject* newEnterTarget);
    void Release(PointerEventData& p);

    std::vector<std::unique_ptr<PointerEventData>> pointers;
    mutable std::vector<RaycastResult> scratch;
    bool processing = false;
    bool resetPending = false;
};

}  // namespace engine
