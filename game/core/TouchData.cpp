/*
 * Keeps a finger's latest positions and derives its drag from a start point that only construction
 * and Reset set.
 */
#include "core/TouchData.h"

#include "engine/core/Time.h"

TouchData::TouchData(engine::Touch t, engine::Vector2 screen, engine::Vector2 viewport, engine::Vector2 normalized)
    : touch(t), onPressededTime(engine::Time::UnscaledTime()), screenPosition(screen), viewportPosition(viewport),
      delta(engine::Vector2::Zero()), normalizedPosition(normalized), normalizedStartPosition(normalized) {}

void TouchData::Update(engine::Vector2 screen, engine::Vector2 viewport, engine::Vector2 normalized) {
    screenPosition = screen;
    viewportPosition = viewport;
    normalizedPosition = normalized;
    // Measured from the start, not from the previous update: start x 0.25 and current x 0.40 give
    // 0.15, however many updates lie between.
    delta = normalizedPosition - normalizedStartPosition;
}

void TouchData::Reset() {
    delta = engine::Vector2::Zero();
    // Later drags count from here; the press time stays unchanged.
    normalizedStartPosition = normalizedPosition;
}
