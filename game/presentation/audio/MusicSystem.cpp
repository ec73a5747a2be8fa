#include "presentation/audio/MusicSystem.h"

#include "engine/core/GameObject.h"
#include "foundation/SingleInstance.h"

MusicSystem* MusicSystem::I() { return SingleInstance<MusicSystem>::Get(); }

void MusicSystem::Awake() {
    if (!SingleInstance<MusicSystem>::Claim(this)) return;
    engine::Object::DontDestroyOnLoad(gameObject());
}

void MusicSystem::MusicSystemUpdate(GameScreenType type) {
    currentScreen = type;
    ++updates;
}

void MusicSystem::StartMusic(float) { musicPlayerEnabled = true; }

void MusicSystem::EndMusic(float) { musicPlayerEnabled = false; }

void MusicSystem::ResetMusicSystem() { musicPlayerEnabled = false; }
