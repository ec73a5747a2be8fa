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
    list.push_back(b);
    ++live;
}

void BehaviourRunner::Remove(Behaviour* b) {
    if (b->runSlot < 0) return;
    list[static_cast<std::size_t>(b->runSlot)] = nullptr;
    b->runSlot = -1;
    --live;
    holes = true;
    if (dispatching == 0) Compact();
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
    for (Behaviour* b : list) {
        if (!b) continue;
        b->runSlot = static_cast<int>(out);
        list[out++] = b;
    }
    list.resize(out);
    holes = false;
}

void BehaviourRunner::SafeCall(Behaviour* b, void (Behaviour::*callback)()) {
    try {
        (b->*callback)();
    } catch (const std::exception& e) {
        Debug::LogError(e.what(), b);
    } catch (...) {
        Debug::LogError("unknown exception in a behaviour callback", b);
    }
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
        SafeCall(b, &Behaviour::Start);
    }
    starts.clear();
}

template <class Call>
void BehaviourRunner::Dispatch(Call&& call) {
    ++dispatching;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = list[i];
        if (b && b->started) call(b);  // the calls never throw
    }
    if (--dispatching == 0) Compact();
}

void BehaviourRunner::RunFixedUpdate() {
    Dispatch([](Behaviour* b) { SafeCall(b, &Behaviour::FixedUpdate); });
}

void BehaviourRunner::RunUpdate() {
    Dispatch([](Behaviour* b) { SafeCall(b, &Behaviour::Update); });
}

void BehaviourRunner::RunLateUpdate() {
    Dispatch([](Behaviour* b) { SafeCall(b, &Behaviour::LateUpdate); });
}

void BehaviourRunner::BroadcastApplicationPause(bool paused) {
    ++dispatching;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = list[i];
        if (!b) continue;
        try {
            b->OnApplicationPause(paused);
        } catch (const std::exception& e) {
            Debug::LogError(e.what(), b);
        } catch (...) {
            Debug::LogError("unknown exception in a behaviour callback", b);
        }
    }
    if (--dispatching == 0) Compact();
}

}  // namespace engine::detail
