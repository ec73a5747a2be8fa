#pragma once
// The camera rig's single instance: initialises the world camera, forwards the game states'
// camera states to it, drives its chase after every frame and every fixed step, and keeps the
// world camera's pose of the last late update for world widgets (distance fading, facing).

#include "core/GameState.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "presentation/camera/CameraShaker.h"
#include "presentation/camera/GameCamera.h"
#include "presentation/camera/VirtualCameras.h"

class CameraManager : public engine::Behaviour {
public:
    // Declared for the game states; the rig does not write it.
    GameState currentCameraState = GameState::MainMenu;
    engine::Ref<CameraShaker> shaker;
    engine::Ref<GameCamera> worldCamera;
    VirtualCameras defaultCameras;

    static CameraManager* I();

    CameraShaker* Shaker() const { return shaker.Get(); }
    GameCamera* WorldCamera() const { return worldCamera.Get(); }
    VirtualCameras& DefaultCameras() { return defaultCameras; }
    engine::Vector3 WorldCameraPosition() const { return worldCameraPosition; }
    engine::Quaternion WorldCameraRotation() const { return worldCameraRotation; }
    // The engine camera of the world camera, or none.
    engine::Camera* WorldEngineCamera() const;

    void SetCameraState(GameState state);

    static constexpr auto Fields();  // listed in CameraManager.cpp
    using FieldsInSource = void;

protected:
    void Awake() override;
    void LateUpdate() override;
    void FixedUpdate() override;

private:
    engine::Vector3 worldCameraPosition = engine::Vector3::Zero();
    engine::Quaternion worldCameraRotation = engine::Quaternion::Identity();
};
