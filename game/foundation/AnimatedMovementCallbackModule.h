#pragma once
// The authored event lists of an animated movement.

#include "engine/core/Event.h"

struct AnimatedMovementCallbackModule {
    engine::Event<> onPlaybackStarted;
    engine::Event<> onFirstMovementStarted;  // the first segment of a playback, after its delay
    engine::Event<> onMovementStarted;       // every segment, after its delay
    engine::Event<> onWaypointReached;
    engine::Event<> onPlaybackEnded;
};
