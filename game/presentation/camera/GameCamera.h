#pragma once
// The component on the world camera object: enters the camera state of each game state and,
// after every frame (or every fixed step, as the virtual camera asks), moves the camera's pose,
// field of view and fog toward its virtual camera by that camera's move type, adds the camera
// shake and turns the sky with the camera.

#include "core/GameState.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/RecordField.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "foundation/Optional.h"
#include "presentation/camera/VirtualCameras.h"

class CameraManager;

class GameCamera : public engine::Behaviour {
public:
    // Replaces every virtual camera's field of view while enabled (the inventory's close-up).
    Optional<float> OverrideFOV{20, false};
    // Multiplies both fog distances (the level writes its movement data's value every frame).
    float FogDistanceMultiplier = 1;

    CameraState* CurrentCameraState() const { return currentCameraState; }
    ::CameraStates& CameraStates() { return cameraStates; }
    engine::Camera* Camera() const { return camera.Get(); }
    VirtualCamera* CurrentVirtualCamera() const { return virtualCamera.Get(); }
    float CurrentFogMin() const { return currentFogMin; }
    float CurrentFogMax() const { return currentFogMax; }

    // Takes the camera on this object; without one logs an error and disables this component.
    void Initialize(CameraManager* manager);
    void OnLateUpdate(float deltaTime);
    void OnFixedUpdate(float deltaTime);
    // Enters the camera state of the game state: a Cut snaps position and rotation at once.
    void SetCameraState(GameState gameState);
    // One tick of the chase.
    void MoveCamera(float deltaTime);
    // The sky shader's camera values.
    void UpdateSkybox();

    static constexpr auto Fields();  // listed in GameCamera.cpp
    using FieldsInSource = void;

private:
    bool Chasing(bool fixedStep) const;

    CameraState* currentCameraState = nullptr;
    ::CameraStates cameraStates;
    CameraManager* cameraManager = nullptr;
    engine::Ref<VirtualCamera> virtualCamera;
    float currentFogMin = 0;
    float currentFogMax = 0;
    bool skybox = false;
    engine::Vector3 targetPosition = engine::Vector3::Zero();
    engine::Vector3 currentPositionVelocity = engine::Vector3::Zero();
    engine::Quaternion targetRotation = engine::Quaternion::Identity();
    engine::Quaternion currentRotationVelocity{0, 0, 0, 0};
    float currentFieldOfViewVelocity = 0;
    float currentFogMinVelocity = 0;
    float currentFogMaxVelocity = 0;
    engine::Ref<engine::Camera> camera;
};
