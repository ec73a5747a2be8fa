#pragma once
// A small rate limiter on game time: the first request of a quiet period runs at once, and the
// requests of the following `batchTime` seconds fold into one run of the last of them, made by
// the first OnUpdate at or after the window's end.

#include <functional>

class FirstLastCallBatcher {
public:
    explicit FirstLastCallBatcher(float batchTime) : batchTime(batchTime) {}

    // Runs `action` now when the window has passed (and opens a new one), else keeps it as the
    // pending action in place of any earlier one.
    void BatchExecute(std::function<void()> action);
    // Called by the owner every frame: runs the pending action once its time has come.
    void OnUpdate();

private:
    const float batchTime;
    bool isActionPending = false;
    std::function<void()> pendingAction;
    float pendingActionTime = 0;
};
