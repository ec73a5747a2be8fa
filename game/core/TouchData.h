#pragma once
// One tracked finger, from its press to its release: the raw touch, the press time (real time),
// its positions in pixels, in the world camera's viewport and in screen widths, and the drag from
// where it went down.

#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

class TouchData {
public:
    TouchData(engine::Touch touch, engine::Vector2 screenPosition, engine::Vector2 viewportPosition,
              engine::Vector2 normalizedPosition);

    const engine::Touch& Touch() const { return touch; }
    float OnPressededTime() const { return onPressededTime; }
    engine::Vector2 ScreenPosition() const { return screenPosition; }
    engine::Vector2 ViewportPosition() const { return viewportPosition; }
    engine::Vector2 Delta() const { return delta; }
    engine::Vector2 NormalizedPosition() const { return normalizedPosition; }
    engine::Vector2 NormalizedStartPosition() const { return normalizedStartPosition; }

    void SetTouch(engine::Touch value) { touch = value; }
    void Update(engine::Vector2 screen, engine::Vector2 viewport, engine::Vector2 normalized);
    void Reset();

private:
    engine::Touch touch;
    float onPressededTime = 0;
    engine::Vector2 screenPosition;
    engine::Vector2 viewportPosition;
    engine::Vector2 delta;
    engine::Vector2 normalizedPosition;
    engine::Vector2 normalizedStartPosition;
};
