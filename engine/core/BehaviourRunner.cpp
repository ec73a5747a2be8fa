#include "engine/core/BehaviourRunner.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"

#include <exception>

namespace engine::detail {

BehaviourRunner& BehaviourRunner::Main() {
    static BehaviourRunner* runner = new BehaviourRunner();  // outlives every static object
    return *runner;
}

void BehaviourRunner::Add(Behaviour* b) {
    if (b->runSlot >= 0) return;
    b->runSlot = static_cast<int>(list.size());
    list.push_back(Slot{b, b->started});
    ++live;
}

void BehaviourRunner::Remove(Behaviour* b) {
    if (b->runSlot < 0) return;
    list[static_cast<std::size_t>(b->runSlot)] = Slot{nullptr, false};
    b->runSlot = -1;
    --live;
    holes = true;
    // Holes are closed once they outnumber the running behaviours (and after every dispatch), so
    // removing many behaviours in a row stays linear.
    if (dispatching == 0 && list.size() - live > live + 16) Compact();
}

void BehaviourRunner::QueueStart(Behaviour* b) {
    if (b->startSlot >= 0 || b->started) return;
    b->startSlot = static_cast<int>(starts.size());
    starts.push_back(b);
}

void BehaviourRunner::UnqueueStart(Behaviour* b) {
    if (b->startSlot < 0) return;
    starts[static_cast<std::size_t>(b->startSlot)] = nullptr;
    b->startSlot = -1;
}

void BehaviourRunner::Compact() {
    if (!holes) return;
    std::size_t out = 0;
    for (const Slot& slot : list) {
        if (!slot.behaviour) continue;
        slot.behaviour->runSlot = static_cast<int>(out);
        list[out++] = slot;
    }
    list.resize(out);
    holes = false;
}

void BehaviourRunner::SafeCall(Behaviour* b, void (Behaviour::*callback)()) {
    try {
        (b->*callback)();
    } catch (const std::exception& e) {
        LogCallbackError(e.what(), b);
    } catch (...) {
        LogCallbackError(nullptr, b);
    }
}

void BehaviourRunner::LogCallbackError(const char* what, const Behaviour* b) {
    Debug::LogError(what ? what : "unknown exception in a behaviour callback", b);
}

void BehaviourRunner::RunStarts() {
    // Starts may enable further behaviours; those queued meanwhile start in this pass too.
    for (std::size_t i = 0; i < starts.size(); ++i) {
        Behaviour* b = starts[i];
        if (!b) continue;
        starts[i] = nullptr;
        b->startSlot = -1;
        if (b->started || !b->running) continue;
        b->started = true;
        if (b->runSlot >= 0) list[static_cast<std::size_t>(b->runSlot)].started = true;
        SafeCall(b, &Behaviour::Start);
    }
    starts.clear();
}

template <class Call>
void BehaviourRunner::Dispatch(Call call) {
    ++dispatching;
    const std::size_t count = list.size();
    std::size_t i = 0;
    // One try around the whole walk: a callback that throws is logged (with its behaviour, when
    // that is still listed) and the walk goes on after it.
    for (;;) {
        try {
            for (; i < count; ++i) {
                const Slot slot = list[i];
                if (slot.started) call(slot.behaviour);  // a slot that left reads not started
            }
            break;
        } catch (const std::exception& e) {
            LogCallbackError(e.what(), list[i].behaviour);
        } catch (...) {
            LogCallbackError(nullptr, list[i].behaviour);
        }
        ++i;
    }
    if (--dispatching == 0) Compact();
}

void BehaviourRunner::RunFixedUpdate() {
    Dispatch([](Behaviour* b) { b->FixedUpdate(); });
}

void BehaviourRunner::RunUpdate() {
    Dispatch([](Behaviour* b) { b->Update(); });
}

void BehaviourRunner::RunLateUpdate() {
    Dispatch([](Behaviour* b) { b->LateUpdate(); });
}

void BehaviourRunner::BroadcastApplicationPause(bool paused) {
    ++dispatching;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = list[i].behaviour;
        if (!b) continue;
        try {
            b->OnApplicationPause(paused);
        } catch (const std::exception& e) {
            LogCallbackError(e.what(), b);
        } catch (...) {
            LogCallbackError(nullptr, b);
        }
    }
    if (--dispatching == 0) Compact();
}

}  // namespace engine::detail
