/*
 * Moves the world camera toward the virtual camera of the current game state, one tick at a time.
 * Initialize has to run first, because it finds the engine camera without which no tick moves
 * anything; SetCameraState then picks the virtual camera to chase. A tick works out pose, field of
 * view and fog from the values the last one left, adds the shake, and writes the results to the
 * transform, the camera and the environment. The sky shader is fed last, from the finished pose.
 */
#include "presentation/camera/GameCamera.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/math/Vector4.h"
#include "foundation/QuaternionExt.h"
#include "foundation/ShaderHash.h"
#include "presentation/camera/CameraManager.h"
#include "world/level/EnvironmentManager.h"

#include <cmath>

namespace {

constexpr float FOG_TOLERANCE = 0.001f;

}  // namespace

void GameCamera::Initialize(CameraManager* manager) {
    camera = engine::Ref<engine::Camera>(gameObject()->GetComponent<engine::Camera>());
    if (!camera) {
        engine::Debug::LogError("Please assign a Camera to Game Camera (" + gameObject()->name + ")", this);
        SetEnabled(false);
        return;
    }
    cameraManager = manager;
    // Read once here, so a later change of the clear flags does not switch the sky update on or
    // off.
    skybox = camera->clearFlags == engine::CameraClearFlags::Skybox;
    // The fog already in the render settings is the starting point, so the first tick approaches
    // the virtual camera's range from there and not from 0.
    currentFogMin = engine::RenderSettings::fogStartDistance;
    currentFogMax = engine::RenderSettings::fogEndDistance;
    camera->farClipPlane = currentFogMax;
}

// The frame tick passes false and the fixed tick true, so a virtual camera matches just one of
// them and the pose is not advanced by both. Without a camera or a virtual camera neither tick
// runs.
bool GameCamera::Chasing(bool fixedStep) const {
    const VirtualCamera* target = virtualCamera.Get();
    return Enabled() && camera && target && target->fixedUpdate == fixedStep;
}

void GameCamera::OnLateUpdate(float deltaTime) {
    if (!Chasing(false)) return;
    MoveCamera(deltaTime);
    UpdateSkybox();
}

void GameCamera::OnFixedUpdate(float deltaTime) {
    if (!Chasing(true)) return;
    MoveCamera(deltaTime);
    UpdateSkybox();
}

void GameCamera::SetCameraState(GameState gameState) {
    CameraState* state = cameraStates.GetCameraState(gameState);
    if (!state) {
        // An unknown game state is only logged; the previous state and its virtual camera stay in
        // use.
        engine::Debug::Log(std::string("Camera state not found (") + GameStateName(gameState) + ") on Game Camera (" +
                               gameObject()->name + ")",
                           this);
        return;
    }
    currentCameraState = state;
    // The reference is copied out of the state, so a camera put into that state later is not
    // chased until the state is entered again.
    virtualCamera = state->camera;
    const VirtualCamera* target = virtualCamera.Get();
    // Only position and rotation jump. Field of view and fog still travel by the move type in the
    // following ticks, and a Smooth transition leaves the pose to them as well.
    if (state->transition == CameraTransitionType::Cut && target)
        transform()->SetPositionAndRotation(target->GetTargetPosition(), target->GetTargetRotation());
}

void GameCamera::MoveCamera(float deltaTime) {
    const VirtualCamera* target = virtualCamera.Get();
    engine::Camera* view = camera.Get();
    if (!target || !view) return;
    using engine::Mathf::Infinity;
    // What t means depends on the move type. With speed 5 and a delta of 0.02 it is 0.1: Lerp
    // covers a tenth of the gap, taking position 10 with target 20 to 11, while MoveTowards uses
    // it as a step length and gets to 10.1.
    const float t = target->transitionSpeed * deltaTime;
    targetPosition = target->GetTargetPosition();
    targetRotation = target->GetTargetRotation();
    // The override only replaces the target, so switching it on or off blends by the move type,
    // except under Fixed, which jumps.
    const float targetFieldOfView = OverrideFOV.Enabled() ? OverrideFOV.Value() : target->fieldOfView;
    const float fogMin = target->fog.min;
    const float fogMax = target->fog.max;

    engine::Transform* pose = transform();
    engine::Vector3 position = pose->Position();
    engine::Quaternion rotation = pose->Rotation();
    float fieldOfView = view->fieldOfView;
    switch (target->moveType) {
        case CameraMoveType::Lerp:
            position = engine::Vector3::Lerp(position, targetPosition, t);
            rotation = engine::Quaternion::Lerp(rotation, targetRotation, t);
            fieldOfView = engine::Mathf::Lerp(fieldOfView, targetFieldOfView, t);
            currentFogMin = engine::Mathf::Lerp(currentFogMin, fogMin, t);
            currentFogMax = engine::Mathf::Lerp(currentFogMax, fogMax, t);
            break;
        case CameraMoveType::Slerp:
            position = engine::Vector3::Slerp(position, targetPosition, t);
            rotation = engine::Quaternion::Slerp(rotation, targetRotation, t);
            fieldOfView = engine::Mathf::Lerp(fieldOfView, targetFieldOfView, t);
            currentFogMin = engine::Mathf::Lerp(currentFogMin, fogMin, t);
            currentFogMax = engine::Mathf::Lerp(currentFogMax, fogMax, t);
            break;
        case CameraMoveType::MoveTowards:
            position = engine::Vector3::MoveTowards(position, targetPosition, t);
            rotation = engine::Quaternion::RotateTowards(rotation, targetRotation, t);
            fieldOfView = engine::Mathf::MoveTowards(fieldOfView, targetFieldOfView, t);
            // Fog has no stepwise approach here: t is a fraction again, as in the Lerp case.
            currentFogMin = engine::Mathf::Lerp(currentFogMin, fogMin, t);
            currentFogMax = engine::Mathf::Lerp(currentFogMax, fogMax, t);
            break;
        case CameraMoveType::SmoothDamp:
            // The smooth time is the speed times the frame's delta, as the rigs are tuned.
            position = engine::Vector3::SmoothDamp(position, targetPosition, currentPositionVelocity, t, Infinity, deltaTime);
            // The velocity members carry the motion from one tick to the next, so they must
            // outlive the call; locals would restart the damping from rest each time.
            rotation = QuaternionExt::SmoothDamp(rotation, targetRotation, currentRotationVelocity, t);
            fieldOfView = engine::Mathf::SmoothDamp(fieldOfView, targetFieldOfView, currentFieldOfViewVelocity, t, Infinity,
                                                   deltaTime);
            currentFogMin = engine::Mathf::SmoothDamp(currentFogMin, fogMin, currentFogMinVelocity, t, Infinity, deltaTime);
            currentFogMax = engine::Mathf::SmoothDamp(currentFogMax, fogMax, currentFogMaxVelocity, t, Infinity, deltaTime);
            break;
        case CameraMoveType::Fixed:
            position = targetPosition;
            rotation = targetRotation;
            fieldOfView = targetFieldOfView;
            currentFogMin = fogMin;
            currentFogMax = fogMax;
            break;
    }

    // Added after the approach, so the move type does not damp this tick's shake. The position
    // offset is along world axes, while the rotation is multiplied on the right and so turns about
    // the camera's own axes.
    if (target->applyShake)
        if (const CameraShaker* shaker = cameraManager ? cameraManager->Shaker() : nullptr) {
            position += shaker->ShakePosition();
            rotation = rotation * shaker->ShakeRotation();
        }
    pose->SetPositionAndRotation(position, rotation);
    view->fieldOfView = fieldOfView;

    // The multiplier scales only what is sent out. The current distances stay unscaled, so a new
    // multiplier acts at once in full instead of being approached.
    const float start = FogDistanceMultiplier * currentFogMin;
    const float end = FogDistanceMultiplier * currentFogMax;
    // The scaled distances are compared with the virtual camera's unscaled range. With fog 50 to
    // 65 and a multiplier of 0.5 the end is 32.5, so far plane and fog are written on each tick.
    // If just the start differs, the far plane is left alone.
    if (std::fabs(end - fogMax) > FOG_TOLERANCE) {
        view->farClipPlane = end;
        EnvironmentManager::ApplyFog(start, end);
    } else if (std::fabs(start - fogMin) > FOG_TOLERANCE) {
        EnvironmentManager::ApplyFog(start, end);
    }
}

void GameCamera::UpdateSkybox() {
    if (!skybox) return;
    const engine::Transform* pose = transform();
    // Read back from the transform after the move, so the sky turns with the shake too.
    const engine::Vector3 euler = pose->EulerAngles();
    engine::Shader::SetGlobalFloat(ShaderHash::CAMERA_YAW, euler.y);
    engine::Shader::SetGlobalFloat(ShaderHash::CAMERA_PITCH, euler.x);
    engine::Shader::SetGlobalFloat(ShaderHash::CAMERA_ROLL, euler.z);
    const engine::Vector3 up = pose->Up();
    const engine::Vector3 forward = pose->Forward();
    // The fourth component is 0 because these are directions, not points.
    engine::Shader::SetGlobalVector(ShaderHash::CAMERA_UP, engine::Vector4{up.x, up.y, up.z, 0});
    engine::Shader::SetGlobalVector(ShaderHash::CAMERA_FORWARD, engine::Vector4{forward.x, forward.y, forward.z, 0});
}

#include "engine/assets/TypeRegistry.h"

// The return type is deduced, so this body has to stand above anything that uses the list.
constexpr auto GameCamera::Fields() {
    using engine::Field;
    return engine::FieldList(Field("cameraStates", &GameCamera::cameraStates));
}
QV_TYPE_FIELDS(GameCamera)
