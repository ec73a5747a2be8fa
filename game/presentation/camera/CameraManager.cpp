#include "presentation/camera/CameraManager.h"

#include "engine/core/GameObject.h"

namespace {
engine::Ref<CameraManager>& Instance() {
    static engine::Ref<CameraManager> instance;
    return instance;
}
}  // namespace

CameraManager* CameraManager::I() { return Instance().Get(); }

void CameraManager::Awake() {
    if (CameraManager* current = I(); current && current != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    Instance() = this;
    world.camera = worldCamera;
}

void CameraManager::OnDestroy() {
    if (I() == this) Instance() = nullptr;
}

void CameraManager::SetCameraState(GameState state) { cameraState = state; }
