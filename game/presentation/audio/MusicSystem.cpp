#include "presentation/audio/MusicSystem.h"

#include "engine/core/GameObject.h"

namespace {
engine::Ref<MusicSystem>& Instance() {
    static engine::Ref<MusicSystem> instance;
    return instance;
}
}  // namespace

MusicSystem* MusicSystem::I() { return Instance().Get(); }

void MusicSystem::Awake() {
    if (MusicSystem* current = I(); current && current != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    Instance() = this;
    engine::Object::DontDestroyOnLoad(gameObject());
}

void MusicSystem::MusicSystemUpdate(GameScreenType type) {
    currentScreen = type;
    ++updates;
}

void MusicSystem::StartMusic(float) { musicPlayerEnabled = true; }

void MusicSystem::EndMusic(float) { musicPlayerEnabled = false; }

void MusicSystem::ResetMusicSystem() { musicPlayerEnabled = false; }
