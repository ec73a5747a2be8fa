#pragma once
// The only component of the first scene: it sets the quality level, frame rate and fixed step
// from the device tier, loads "GameScene" beside itself, activates it once loaded and unloads
// the first scene.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class LoadingScene : public engine::Behaviour {
public:
    static constexpr const char* FIRST_SCENE = "LoadingScene";

    static void SetQualitySettings();

protected:
    void Awake() override;

private:
    static engine::Routine LoadGameSceneSequence();
};
