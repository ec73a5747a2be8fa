/*
 * Turns a tile click into a path search and, when one is found, into a camera swing and a walk. A
 * click is dropped while the unit moves.
 */
#include "hexsphere/NavigationDemo.h"

#include "hexsphere/Hexsphere.h"
#include "hexsphere/NavigationManager.h"

#include "engine/core/Transform.h"

void NavigationDemo::Start() {
    clicked = Tile::OnTileClickedAction.Subscribe([this](Tile* tile) { OnTileClicked(tile); });
}

void NavigationDemo::OnTileClicked(Tile* tile) {
    MobileUnit* unit = Unit.Get();
    if (!unit || unit->moving || Hexsphere::planetInstances.empty()) return;
    const Hexsphere* planet = Hexsphere::planetInstances.front().Get();
    const NavigationManager* navigation = planet ? planet->navManager.Get() : nullptr;
    if (!navigation) return;
    NavigationManager::Path path;
    if (!navigation->findPath(unit->currentTile.Get(), tile, path)) return;
    if (CameraController* camera = cameraController.Get(); camera && path.size() > 1) {
        const engine::Vector3 planetAt = planet->transform()->Position();
        // Keeping the camera's present distance from the planet's centre changes only its
        // direction, not its zoom.
        const float distance = (camera->transform()->Position() - planetAt).Magnitude();
        camera->moveToPointOnSphere((tile->FaceCenter() - planetAt).Normalized() * distance);
    }
    if (drawPaths) {
        // drawPath empties the stack it is given, so it gets a copy and the unit still receives
        // the whole path.
        NavigationManager::Path shown = path;
        navigation->drawPath(shown);
    }
    unit->moveOnPath(std::move(path));
}
