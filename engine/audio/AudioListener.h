#pragma once
// A scene component that hears for the audio system from its object's position and orientation.
// Several may exist; the audio system listens through the first one enabled (while more than
// one is enabled it says so in the log). A listener joins the current AudioSystem when it is
// enabled and leaves it when disabled, so the system must exist before listeners are enabled.

#include "engine/audio/IAudioListener.h"
#include "engine/core/Behaviour.h"

#include <cstdint>

namespace engine {

class AudioListener : public Behaviour, public IAudioListener {
public:
    ~AudioListener() override;

    bool ListenerEnabled() const override { return IsActiveAndEnabled(); }
    AudioListenerState ListenerState() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Leave();
    std::uint64_t systemSerial = 0;
};

}  // namespace engine
