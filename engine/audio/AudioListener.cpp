/*
 * Joins the current audio system while enabled and reports the object's position and right
 * direction on request. It remembers the system by serial number, not by pointer, and looks it up
 * again to leave.
 */
#include "engine/audio/AudioListener.h"
#include "engine/assets/TypeRegistry.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Transform.h"

namespace engine {

AudioListener::~AudioListener() { Leave(); }

AudioListenerState AudioListener::ListenerState() const {
    return AudioListenerState{transform()->Position(), transform()->Right()};
}

void AudioListener::OnEnable() {
    // Leaving first ends an earlier membership before its serial is overwritten.
    Leave();
    if (AudioSystem* system = AudioSystem::I()) {
        system->AddListener(this);
        systemSerial = system->Serial();
    }
}

void AudioListener::OnDisable() { Leave(); }

void AudioListener::Leave() {
    if (AudioSystem* system = AudioSystem::Find(systemSerial)) system->RemoveListener(this);
    systemSerial = 0;
}

}  // namespace engine

QV_TYPE_FIELDS(engine::AudioListener)
