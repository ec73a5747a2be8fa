#pragma once
// A control scheme: what the tracked touches mean. ControlsManager forwards presses, holds,
// releases, taps and swipes to the active scheme.

#include "core/Direction4.h"
#include "core/TouchData.h"

class ControlsManager;

class ControlsBase {
public:
    virtual ~ControlsBase() = default;

    virtual void Setup(ControlsManager* manager) { controlsManager = manager; }
    virtual void OnUpdate() {}
    virtual void Released() = 0;
    virtual void Holding(TouchData& touchData) = 0;
    virtual void OnReleased(TouchData& touchData) = 0;
    virtual void OnPressed(TouchData& touchData) = 0;
    virtual void OnTapped(TouchData& touchData) = 0;
    virtual void OnSwiped(TouchData& touchData, Direction4 direction) = 0;
    virtual void OnDestroy() = 0;

protected:
    ControlsManager* controlsManager = nullptr;
};
