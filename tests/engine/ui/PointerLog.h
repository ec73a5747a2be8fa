/*
 * Turns pointer and drag callbacks into strings appended to a vector that belongs to the test.
 * Several components can share one vector, so a test can compare the order of events across
 * objects as well as on a single one. The components keep only a raw pointer, so the vector must
 * outlive the last event they receive.
 */
#pragma once
// A component that writes every pointer event it receives into a shared log as
// "<object>.<event>".

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"

#include <string>
#include <vector>

namespace uitest {

class PointerLog : public engine::Behaviour,
                   public engine::IPointerEnterHandler,
                   public engine::IPointerExitHandler,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPointerClickHandler {
public:
    // The target is neither owned nor checked for null before it is written to.
    explicit PointerLog(std::vector<std::string>* target) : log(target) {}

    void OnPointerEnter(engine::PointerEventData&) override { Write("Enter"); }
    void OnPointerExit(engine::PointerEventData&) override { Write("Exit"); }
    void OnPointerDown(engine::PointerEventData&) override { Write("Down"); }
    void OnPointerUp(engine::PointerEventData&) override { Write("Up"); }
    void OnPointerClick(engine::PointerEventData&) override { Write("Click"); }

private:
    // The object's name is read when the event arrives, so an object called Near logs
    // "Near.Enter".
    void Write(const char* what) { log->push_back(gameObject()->name + "." + what); }
    std::vector<std::string>* log;
};

// Logs drags in the same shared form, with the pointer's x position added so that a test can also
// tell where each step happened.
class DragLog : public engine::Behaviour,
                public engine::IBeginDragHandler,
                public engine::IDragHandler,
                public engine::IEndDragHandler {
public:
    explicit DragLog(std::vector<std::string>* target) : log(target) {}

    void OnBeginDrag(engine::PointerEventData& e) override { Write("BeginDrag", e); }
    void OnDrag(engine::PointerEventData& e) override { Write("Drag", e); }
    void OnEndDrag(engine::PointerEventData& e) override { Write("EndDrag", e); }

private:
    // The cast drops the fraction: a drag at x = 120.7 on an object named Item is logged as
    // "Item.Drag@120". The y position is not recorded.
    void Write(const char* what, const engine::PointerEventData& e) {
        log->push_back(gameObject()->name + "." + what + "@" + std::to_string(static_cast<int>(e.position.x)));
    }
    std::vector<std::string>* log;
};

}  // namespace uitest
