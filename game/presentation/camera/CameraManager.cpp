/*
 * Passes state changes and the late and fixed ticks on to the world camera, and caches the
 * camera's pose once it has moved. Without a world camera these calls do nothing.
 */
#include "presentation/camera/CameraManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "foundation/SingleInstance.h"

CameraManager* CameraManager::I() { return SingleInstance<CameraManager>::Get(); }

void CameraManager::Awake() {
    if (!SingleInstance<CameraManager>::Claim(this)) return;
    // Reached only when the claim succeeded, so a rejected rig never initialises its camera with
    // itself.
    if (GameCamera* camera = worldCamera.Get()) camera->Initialize(this);
}

engine::Camera* CameraManager::WorldEngineCamera() const {
    const GameCamera* camera = worldCamera.Get();
    return camera ? camera->Camera() : nullptr;
}

void CameraManager::SetCameraState(GameState state) {
    if (GameCamera* camera = worldCamera.Get()) camera->SetCameraState(state);
}

void CameraManager::LateUpdate() {
    GameCamera* camera = worldCamera.Get();
    // Leaving here keeps the pose of the last late update that had a camera.
    if (!camera) return;
    camera->OnLateUpdate(engine::Time::DeltaTime());
    // Read after OnLateUpdate, because reading earlier would cache the pose from before this
    // frame's chase.
    worldCameraPosition = camera->transform()->Position();
    worldCameraRotation = camera->transform()->Rotation();
}

void CameraManager::FixedUpdate() {
    if (GameCamera* camera = worldCamera.Get()) camera->OnFixedUpdate(engine::Time::FixedDeltaTime());
}

#include "engine/assets/TypeRegistry.h"

constexpr auto CameraManager::Fields() {
    using engine::Field;
    return engine::FieldList(Field("shaker", &CameraManager::shaker), Field("worldCamera", &CameraManager::worldCamera),
                             Field("defaultCameras", &CameraManager::defaultCameras));
}
QV_TYPE_FIELDS(CameraManager)
