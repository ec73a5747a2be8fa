#pragma once
// Something that can hear: the scene's audio listeners. Several may exist; the audio system
// listens through the first enabled one in the order they were added.

#include "engine/math/Vector3.h"

namespace engine {

struct AudioListenerState {
    Vector3 position{0, 0, 0};
    Vector3 right{1, 0, 0};  // the listener's right, for panning
};

class IAudioListener {
public:
    virtual ~IAudioListener() = default;
    virtual bool ListenerEnabled() const = 0;
    virtual AudioListenerState ListenerState() const = 0;
};

}  // namespace engine
