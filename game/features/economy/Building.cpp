/*
 * Ties a station to its level and keeps its billboard turned to the camera. Initialize gathers the
 * references that OnLateUpdate reads, and enabling or disabling is passed on to the level only
 * once a subclass has marked the station initialized.
 */
#include "features/economy/Building.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "features/economy/EconomyServices.h"
#include "world/level/Level.h"
#include "world/level/WorldServices.h"

void Building::OnEnable() {
    if (initialized)
        if (::Level* owner = level.Get()) owner->ToggleLevelElement(this, true);
}

void Building::OnDisable() {
    if (initialized)
        if (::Level* owner = level.Get()) owner->ToggleLevelElement(this, false);
}

void Building::Initialize(::Level* owner) {
    level = engine::Ref<::Level>(owner);
    // A null owner leaves both level and planet empty.
    planet = engine::Ref<::Planet>(owner ? owner->Planet() : nullptr);
    // An authored point is kept; only an empty one falls back to the building's transform.
    if (!gibPoint) gibPoint = engine::Ref<engine::Transform>(transform());
    if (billboard && !billboard->gameObject()->ActiveSelf()) billboard->gameObject()->SetActive(true);
    if (engine::Camera* camera = WorldServices::WorldCamera()) worldCameraTransform = engine::Ref<engine::Transform>(camera->transform());
}

void Building::OnLateUpdate(float) {
    engine::Transform* board = billboard.Get();
    if (!board) return;
    if (billboardLookAt) {
        // In this mode the board simply takes on the camera's rotation and needs no stored camera
        // transform.
        board->SetRotation(EconomyServices::WorldCameraRotation());
        return;
    }
    const engine::Transform* cameraTransform = worldCameraTransform.Get();
    if (!cameraTransform) return;
    const engine::Vector3 up = transform()->Up();
    // Flattened onto the building's ground plane, so the board turns only about the building's up:
    // an offset of (3, 5, 4) with up (0, 1, 0) becomes (3, 0, 4). The extra -90 degrees then apply
    // in the board's own frame.
    const engine::Vector3 toCamera = engine::Vector3::ProjectOnPlane(cameraTransform->Position() - transform()->Position(), up);
    board->SetRotation(engine::Quaternion::LookRotation(toCamera, up) * engine::Quaternion::Euler(-90, 0, 0));
}
