#include "presentation/camera/CameraManager.h"

#include "engine/core/GameObject.h"
#include "foundation/SingleInstance.h"

CameraManager* CameraManager::I() { return SingleInstance<CameraManager>::Get(); }

void CameraManager::Awake() {
    if (!SingleInstance<CameraManager>::Claim(this)) return;
    world.camera = worldCamera;
}


void CameraManager::SetCameraState(GameState state) { cameraState = state; }
