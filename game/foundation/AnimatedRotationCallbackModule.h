#pragma once
// The authored event lists of an animated rotation.

#include "engine/core/Event.h"

struct AnimatedRotationCallbackModule {
    engine::Event<> onPlaybackStarted;
    engine::Event<> onFirstRotationStarted;  // the first turn of a playback, after its delay
    engine::Event<> onRotationStarted;       // every turn, after its delay
    engine::Event<> onTargetReached;
    engine::Event<> onPlaybackEnded;
};
