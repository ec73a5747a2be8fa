#pragma once
// The camera rig as far as start-up and the game states need it: the world camera, and the state
// the rig shows (one per game state). The rig's virtual cameras, offsets and shakes come with the
// camera rig itself; until then SetCameraState only records the state.

#include "core/GameState.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/render/Camera.h"

class CameraManager : public engine::Behaviour {
public:
    // The rig's world camera.
    class GameCamera {
    public:
        engine::Camera* Camera() const { return camera.Get(); }
        engine::Ref<engine::Camera> camera;
    };

    engine::Ref<engine::Camera> worldCamera;  // authored

    static CameraManager* I();

    const GameCamera& WorldCamera() const { return world; }
    void SetCameraState(GameState state);
    GameState CameraState() const { return cameraState; }

    static constexpr auto Fields() { return engine::FieldList(engine::Field("worldCamera", &CameraManager::worldCamera)); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    GameCamera world;
    GameState cameraState = GameState::MainMenu;
};
