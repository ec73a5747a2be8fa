/*
 * Turns touch callbacks into calls on the current level's movePlayer hook. Setup caches the
 * joystick and the world camera; a press then wakes the joystick or releases the controls, and
 * Holding passes on the drag since the press with the camera position and a speed. The
 * GetWorldPosition overloads stand outside that path and share only the cached camera.
 */
#include "core/TouchControls.h"

#include "core/ControlsManager.h"
#include "core/GameManager.h"
#include "core/LevelLink.h"
#include "core/remote/Remotes.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Plane.h"
#include "presentation/camera/CameraManager.h"
#include "presentation/ui/GameUI.h"
#include "presentation/ui/GameplayScreen.h"

void TouchControls::Setup(ControlsManager* manager) {
    ControlsBase::Setup(manager);
    // A missing interface, screen or camera rig leaves its reference as it was, so later code
    // tests both references before use.
    if (GameUI* ui = GameUI::I())
        if (::GameplayScreen* screen = ui->GameplayScreen()) joystick = screen->Joystick();
    if (CameraManager* rig = CameraManager::I()) worldCamera = rig->WorldEngineCamera();
}

// The factor 128 stretches the drag before the clamp to 0..1: a length of 1/256 gives 0.5, and
// 1/128 or more gives 1.
float TouchControls::SpeedForDrag(float length) { return engine::Mathf::InverseLerp(0, 1, length * 128); }

void TouchControls::OnPressed(TouchData& touchData) {
    if (GameUI::IsPointerOverUI()) {
        controlsManager->Release();
        return;
    }
    if (Remotes::Config().activeUIJoystickEnabled == 1)
        if (::Joystick* stick = joystick.Get())
            stick->Activate(engine::Vector3{touchData.ViewportPosition().x, touchData.ViewportPosition().y, 0});
}

void TouchControls::Holding(TouchData& touchData) {
    GameManager* manager = GameManager::I();
    if (!manager || manager->currentGameState != GameState::Gameplay) return;
    const float m = touchData.Delta().Magnitude();
    // Comes before the minimum-drag test, so the joystick still follows a finger that has returned
    // to its starting point.
    if (Remotes::Config().activeUIJoystickEnabled == 1)
        if (::Joystick* stick = joystick.Get())
            stick->UpdatePosition(engine::Vector3{touchData.ViewportPosition().x, touchData.ViewportPosition().y, 0});
    // A shorter drag has no dependable direction. The slowest speed that gets past this is about
    // 0.001 * 128 = 0.128.
    if (m < 0.001f) return;
    const LevelLink& link = LevelLink::Current();
    if (!link.movePlayer) return;
    const engine::Vector3 cameraPosition =
        worldCamera ? worldCamera->transform()->Position() : engine::Vector3::Zero();
    // Screen y becomes world z, so the drag lies in the ground plane: a delta of (0.003, 0.004)
    // goes out as (0.003, 0, 0.004) with speed 0.005 * 128 = 0.64.
    link.movePlayer(engine::Vector3{touchData.Delta().x, 0, touchData.Delta().y}, cameraPosition, SpeedForDrag(m));
}

engine::Vector3 TouchControls::GetWorldPosition(const TouchData& touchData, engine::Vector3 planePoint) const {
    if (!worldCamera) return engine::Vector3::Zero();
    return GetWorldPosition(touchData, planePoint, worldCamera->transform()->Position() - planePoint);
}

engine::Vector3 TouchControls::GetWorldPosition(const TouchData& touchData, engine::Vector3 planePoint,
                                                engine::Vector3 planeNormal) const {
    if (!worldCamera) return engine::Vector3::Zero();
    const engine::Ray ray = worldCamera->ViewportPointToRay(
        engine::Vector3{touchData.ViewportPosition().x, touchData.ViewportPosition().y, 0});
    const engine::Plane plane(planeNormal, planePoint);
    float enter = 0;
    if (plane.Raycast(ray, enter)) return ray.GetPoint(enter);
    // A miss gives the same zero vector as a missing camera.
    return engine::Vector3::Zero();
}
