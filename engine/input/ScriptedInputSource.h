#pragma once
// An input source that plays a prepared stream of events: for tests and the headless runner.
// Events are given for the next frame (Push) or for a frame number (PushAt, by
// Time::FrameCount() of the frame that samples them), or read from a text script.
//
// Script: one event per line, "<frame> <event> <arguments>"; blank lines and lines starting
// with '#' are skipped. Positions are pixels from the bottom left.
//   12 key_down LeftShift        12 key_up R
//   30 mouse_move 540 960        30 mouse_down 540 960 [button]     31 mouse_up 540 960 [button]
//   40 wheel -1
//   50 touch_down 7 100 200      51 touch_move 7 120 200             52 touch_up 7 120 200
//   53 touch_cancel 7 120 200

#include "engine/input/IInputSource.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ScriptedInputSource : public IInputSource {
public:
    bool mousePresent = true;

    // Delivered by the next poll.
    void Push(InputEvent event);
    // Delivered by the poll of frame `frame`, or by the first poll after it.
    void PushAt(int frame, InputEvent event);
    // Queues the script's events. On the first bad line nothing is queued, the result is false
    // and `error` (when given) says which line and why.
    bool LoadScript(std::string_view script, std::string* error = nullptr);
    // Events not yet delivered.
    int PendingCount() const { return static_cast<int>(pending.size()); }
    void Clear() { pending.clear(); }

    void Poll(std::vector<InputEvent>& events) override;
    bool MousePresent() const override { return mousePresent; }

private:
    struct Scheduled {
        int frame;          // INT32_MIN for "the next poll"
        std::uint64_t order;
        InputEvent event;
    };
    std::vector<Scheduled> pending;  // sorted by frame, then order
    std::uint64_t nextOrder = 0;
};

}  // namespace engine
