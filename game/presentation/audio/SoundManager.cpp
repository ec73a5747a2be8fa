#include "presentation/audio/SoundManager.h"

#include "engine/core/GameObject.h"

namespace {
engine::Ref<SoundManager>& Instance() {
    static engine::Ref<SoundManager> instance;
    return instance;
}
}  // namespace

void SoundManagerSettings::AdjustMusicVolume(float volume) {
    musicLevel = volume;
    if (engine::AudioMixer* mixer = masterMix.get()) mixer->SetFloat(music, volume);
}

void SoundManagerSettings::AdjustSoundVolume(float volume) {
    soundLevel = volume;
    if (engine::AudioMixer* mixer = masterMix.get()) {
        mixer->SetFloat(sounds, volume);
        mixer->SetFloat(ui, volume);
    }
}

SoundManager* SoundManager::I() { return Instance().Get(); }

void SoundManager::Awake() {
    if (SoundManager* current = I(); current && current != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    Instance() = this;
    engine::Object::DontDestroyOnLoad(gameObject());
}

void SoundManager::ButtonClick(ButtonType type) {
    ++buttonClicks;
    const auto index = static_cast<std::size_t>(type);
    const std::size_t clip = index < buttons.size() ? index : 0;
    engine::AudioSource* out = settings.buttonsOut.Get();
    if (out && clip < buttons.size() && buttons[clip]) out->PlayOneShot(buttons[clip]);
}

void SoundManager::AudioListener(ListenerConfiguration state) {
    auto& listeners = settings.audioListeners;
    const bool system = state == ListenerConfiguration::System;
    if (!listeners.empty() && listeners[0]) listeners[0]->SetEnabled(system);
    if (listeners.size() > 1 && listeners[1]) listeners[1]->SetEnabled(!system);
    listener = state;
}
