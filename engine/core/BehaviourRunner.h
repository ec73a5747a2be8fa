#pragma once
// The engine's lists of running behaviours, and the calls of their per-frame callbacks. Used by
// Behaviour (to join and leave) and by the application loop (to dispatch); not for game code.
//
// A dispatch calls the behaviours running when it began, in the order they started running; a
// behaviour that stops during a dispatch is skipped from then on, one that starts is first called
// by the next dispatch.

#include <cstddef>
#include <vector>

namespace engine {
class Behaviour;
}

namespace engine::detail {

class BehaviourRunner {
public:
    static BehaviourRunner& Main();

    void Add(Behaviour* behaviour);
    void Remove(Behaviour* behaviour);
    void QueueStart(Behaviour* behaviour);
    void UnqueueStart(Behaviour* behaviour);

    // Start of every running behaviour that has not started yet (also those queued meanwhile).
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void BroadcastApplicationPause(bool paused);

    std::size_t RunningCount() const { return live; }

    // Calls one callback, logging (not passing on) an exception it throws.
    static void SafeCall(Behaviour* behaviour, void (Behaviour::*callback)());

private:
    // A running behaviour and whether it has started, side by side so that a dispatch reads
    // only this list until it calls.
    struct Slot {
        Behaviour* behaviour;
        bool started;
    };

    template <class Call>
    void Dispatch(Call call);
    void Compact();
    static void LogCallbackError(const char* what, const Behaviour* behaviour);

    std::vector<Slot> list;           // null where a behaviour left during a dispatch
    std::vector<Behaviour*> starts;   // null where a behaviour left before its Start
    std::size_t live = 0;             // non-null entries of `list`
    bool holes = false;
    int dispatching = 0;
};

}  // namespace engine::detail
