/*
 * Works out where a virtual camera wants the world camera to be, and keeps the tables that assign
 * virtual cameras to game states. The pose is computed from the follow and look-at targets
 * whenever it is asked for, so nothing here needs a tick. CameraStates takes over cameras from a
 * VirtualCameras set and listens for their destruction, which OnDestroy announces, to put the
 * rig's default back.
 */
#include "presentation/camera/VirtualCamera.h"

#include "engine/core/Transform.h"
#include "presentation/camera/CameraManager.h"
#include "presentation/camera/VirtualCameras.h"

engine::Vector3 VirtualCamera::GetTargetPosition() const {
    const engine::Transform* target = follow.Get();
    if (!target) return transform()->Position();
    // For an unrotated, unscaled target at (2, 0, 0) with offset (0, 5, 0) and localOffset (0, 0,
    // -3), TransformPoint gives (2, 0, -3) and the sum is (4, 5, -3).
    return target->Position() + offset + target->TransformPoint(localOffset);
}

engine::Quaternion VirtualCamera::GetTargetRotation() const {
    const engine::Quaternion own = transform()->Rotation();
    const engine::Quaternion turn = engine::Quaternion::Euler(rotationOffset);
    const engine::Transform* target = lookAt.Get();
    if (!target) return own * turn;
    // Aimed from the wanted position, not from where this object stands, so the view is right once
    // the world camera arrives.
    const engine::Vector3 direction = target->Position() - GetTargetPosition();
    // A zero vector has no direction to look along.
    if (direction.SqrMagnitude() == 0) return own;
    const engine::Vector3 look = engine::Quaternion::LookRotation(direction, target->Up()).EulerAngles();
    const engine::Vector3 mine = own.EulerAngles();
    // With look angles (20, 90, 0), own angles (5, 0, 0) and lookRotationX off, the result is (5,
    // 90, 0) before rotationOffset turns it.
    const engine::Vector3 euler{lookRotationX ? look.x : mine.x, lookRotationY ? look.y : mine.y,
                                lookRotationZ ? look.z : mine.z};
    return engine::Quaternion::Euler(euler) * turn;
}

void VirtualCamera::OnDestroy() { onDestroyEvent.Invoke(); }

void VirtualCameras::Initialize() { initialized = true; }

VirtualCamera* VirtualCameras::GetVirtualCamera(GameState state) {
    Initialize();
    switch (state) {
        case GameState::MainMenu: return mainMenu.Get();
        case GameState::Gameplay: return gameplay.Get();
        case GameState::GameOver: return gameOver.Get();
        case GameState::LevelComplete: return levelComplete.Get();
    }
    return nullptr;
}

void CameraStates::Initialize() { initialized = true; }

// The result points into this object, so it is valid only as long as the object lives and stays in
// place.
CameraState* CameraStates::GetCameraState(GameState state) {
    Initialize();
    switch (state) {
        case GameState::MainMenu: return &mainMenu;
        case GameState::Gameplay: return &gameplay;
        case GameState::GameOver: return &gameOver;
        case GameState::LevelComplete: return &levelComplete;
    }
    return nullptr;
}

void CameraStates::SetVirtualCameras(VirtualCameras& cameras) {
    Initialize();
    for (GameState state : {GameState::MainMenu, GameState::Gameplay, GameState::GameOver, GameState::LevelComplete})
        SetVirtualCamera(state, cameras.GetVirtualCamera(state));
}

void CameraStates::SetVirtualCamera(GameState state, VirtualCamera* camera) {
    // The listener below keeps this entry's address. That is why a copy of the states must not
    // take the listeners along: they would still write to the original's entries.
    CameraState* entry = GetCameraState(state);
    if (!camera || !entry) return;
    entry->camera = engine::Ref<VirtualCamera>(camera);
    // The state (not a camera chasing it) falls back to the default when the camera goes, unless
    // it has taken another camera since (a reloaded level hands over its own before the old one
    // is destroyed).
    destroyListeners.tokens.push_back(camera->OnDestroyEvent().Subscribe([entry, state, camera] {
        // An entry that holds no camera by now takes the fallback as well.
        const VirtualCamera* held = entry->camera.Get();
        if (held && held != camera) return;
        CameraManager* rig = CameraManager::I();
        // Assigned directly and not through SetVirtualCamera, so the default camera gets no
        // listener from this. Without a rig the state is left with no camera.
        entry->camera = engine::Ref<VirtualCamera>(rig ? rig->DefaultCameras().GetVirtualCamera(state) : nullptr);
    }));
}

#include "engine/assets/TypeRegistry.h"

constexpr auto VirtualCamera::Fields() {
    using engine::Field;
    using V = VirtualCamera;
    return engine::FieldList(Field("moveType", &V::moveType), Field("transitionSpeed", &V::transitionSpeed),
                             Field("fieldOfView", &V::fieldOfView), Field("fog", &V::fog),
                             Field("applyShake", &V::applyShake), Field("rotationOffset", &V::rotationOffset),
                             Field("follow", &V::follow), Field("lookAt", &V::lookAt),
                             Field("localOffset", &V::localOffset), Field("offset", &V::offset),
                             Field("fixedUpdate", &V::fixedUpdate), Field("lookRotationX", &V::lookRotationX),
                             Field("lookRotationY", &V::lookRotationY), Field("lookRotationZ", &V::lookRotationZ));
}
QV_TYPE_FIELDS(VirtualCamera)
