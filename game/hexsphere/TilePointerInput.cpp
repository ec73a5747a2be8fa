/*
 * Turns the mouse position into hover and click calls on tiles. Update passes the result of TileAt
 * to Point, which compares it with the remembered tile, so enter and exit calls come only when the
 * tile changes.
 */
#include "hexsphere/TilePointerInput.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

Tile* TilePointerInput::TileAt(engine::Vector3 screenPoint) const {
    const engine::Camera* camera = viewCamera.Get();
    if (!camera) return nullptr;
    const engine::Ray ray = camera->ScreenPointToRay(screenPoint);
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit)) return nullptr;
    return hit.collider ? hit.collider->GetComponent<Tile>() : nullptr;
}

void TilePointerInput::Point(Tile* tile, bool pressed) {
    if (tile != hovered.Get()) {
        if (Tile* left = hovered.Get()) {
            // The old tile is left before the new one is entered, and `hovered` changes between
            // the two.
            left->SetHighlight(false);
            left->OnPointerExit();
        }
        hovered = tile;
        if (tile) {
            tile->SetHighlight(true);
            tile->OnPointerEnter();
        }
    }
    if (tile && pressed) tile->OnPointerDown();
}

void TilePointerInput::Update() {
    // Without a mouse the last hover stays as it is.
    if (!engine::Input::MousePresent()) return;
    Point(TileAt(engine::Input::MousePosition()), engine::Input::GetMouseButtonDown(0));
}
